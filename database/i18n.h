// Message catalogue lookup (domain "dravik"), English text as key.
#pragma once

#define DRAVIK_DOMAIN "dravik"

const char *dravik_gettext(const char *msgid);

#ifndef _
#define _(s) dravik_gettext(s)
#endif
#define N_(s) (s)
