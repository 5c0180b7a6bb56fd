// The application's compact style, compiled in. No style is ever read from
// a file or from the current directory.
#pragma once

void app_css_install();
