/*
 * Looks texts up in a named domain, whatever textdomain is current.
 */
#include "i18n.h"

#include <libintl.h>

const char *dravik_gettext(const char *msgid) {
    return dgettext(DRAVIK_DOMAIN, msgid);
}
