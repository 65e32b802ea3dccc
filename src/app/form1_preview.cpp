#include "app/form1.h"

// The live preview of the rename mask: built with the mask interpreter.

void Form1::Text_preview_KeyUp()
{
}

void Form1::Text_Type_KeyUp()
{
}

void Form1::Preview_Update()
{
}
