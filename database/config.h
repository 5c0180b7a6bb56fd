// The configuration file "dravikrc" in the configuration directory
// "<home>/.dravik": one key per line with its value on the next, in eleven
// groups, ending with "EOF". Numbers are written and read with '.' as the
// decimal point whatever the locale.
#pragma once

#define CONFIG_PATH_SIZE 256  // (name ours) room of GetConfigPath's buffer

// Writes "<home>/.dravik" into buf (CONFIG_PATH_SIZE bytes). 1, or 0 with buf
// empty when the home directory is unknown or the path does not fit.
int GetConfigPath(char *buf);

// Writes the whole file from the settings (the printer group from
// keep_printer, which then takes printer). The file is written to a
// temporary file beside it and renamed over it, so a failure leaves the old
// file intact; a failure is reported in a message box. 1, or 0.
int ConfigWrite();

// Reads the file over the settings. 1 when it ended at "EOF", otherwise 0.
// A missing file is reported, the directory made (mode 0750) and the file
// written with the current settings; the result is then 0. Afterwards
// keep_printer holds the printer settings that were read.
int ConfigRead();
