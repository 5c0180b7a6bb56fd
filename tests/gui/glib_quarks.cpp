// Under AddressSanitizer: GLib makes its first quark table while the library
// loads and drops it on purpose (without freeing) once a program has made
// more than 2048 quarks, which the leak checker would report at exit. The
// table is found here at start-up, before it can be dropped, and kept
// referenced, so the leak check stays exact for everything else.
#if defined(__SANITIZE_ADDRESS__)

#include <glib.h>
#include <link.h>

#include <cstdint>
#include <cstring>

// Of the sanitizer run-time (its header is not installed with every compiler).
extern "C" int __sanitizer_get_ownership(const volatile void *p);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void *p);

// Read by nobody; a global so the leak checker finds the reference.
extern void *glib_first_quark_table;
void *glib_first_quark_table = nullptr;

namespace {

bool is_quark_table(const void *p) {
    if (p == nullptr || !__sanitizer_get_ownership(p)) return false;
    if (__sanitizer_get_allocated_size(p) != 2048 * sizeof(gchar *)) return false;
    const gchar *const *t = static_cast<const gchar *const *>(p);
    for (GQuark q = 1; q <= 4; q++) {
        const gchar *s = g_quark_to_string(q);
        if (s == nullptr || t[q] != s) return false;
    }
    return true;
}

int scan(struct dl_phdr_info *info, size_t, void *) {
    if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "libglib-2.0") == nullptr)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_W)) continue;
        auto *begin = reinterpret_cast<void *const *>(info->dlpi_addr + ph.p_vaddr);
        size_t n = ph.p_memsz / sizeof(void *);
        for (size_t k = 0; k < n; k++) {
            if (is_quark_table(begin[k])) {
                glib_first_quark_table = begin[k];
                return 1;
            }
        }
    }
    return 1;
}

struct KeepFirstQuarkTable {
    KeepFirstQuarkTable() {
        g_quark_from_static_string("dravik");  // at least a few quarks exist
        dl_iterate_phdr(scan, nullptr);
    }
} keep;

}  // namespace

#endif
