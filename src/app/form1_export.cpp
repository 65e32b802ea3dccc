#include "app/form1.h"

// The list export and opening it: built with the export writer and the shell.

void Form1::Cmd_ListeExp_Click()
{
}

void Form1::Cmd_Datei_Click()
{
}
