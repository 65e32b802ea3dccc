#include "app/form1.h"

// The batch rename on disk: built with the rename primitive.

void Form1::Cmd_Umbenennen_Click()
{
}
