#pragma once

#include <QString>

// The about dialog's version and build lines, formed from the version numbers.
QString versionCaption(int major, int minor);
QString buildCaption(int revision);
