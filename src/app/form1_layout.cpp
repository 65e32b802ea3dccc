#include "app/form1.h"

// The layout pass that makes the controls follow the window's size.

void Form1::Form_Resize()
{
}
