/*
 * Gives each native-file test an empty drawing in a scratch HOME and turns the drawing into text
 * that can be compared. SetUp clears the lists, loads the defaults and points the hooks at
 * recorders, which fill the g_ vectors with boxes, status messages and layer labels. A test can
 * write an input with file(), read it, and compare drawing_text() or drawing_state() from before
 * and after.
 */
#include "dvk_fixture.h"

#include <sys/stat.h>

#include "database/textutil.h"

std::vector<BoxCall> g_boxes;
std::vector<std::string> g_status;
std::vector<std::string> g_layer_labels;

namespace {

// Null texts are stored as empty strings, and each box is answered with 1.
int record_box(const char *title, const char *l1, const char *l2, const char *, const char *,
               const char *) {
    g_boxes.push_back({title ? title : "", l1 ? l1 : "", l2 ? l2 : ""});
    return 1;
}
void record_status(const char *msg) {
    g_status.push_back(msg);
}
void record_layer(const char *text) {
    g_layer_labels.push_back(text);
}

}  // namespace

// Empties the selection before the lists whose records it may point to, and the undo journal last.
void clear_drawing() {
    select_list_all_free();
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    undo_list_all_free();
}

std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string drawing_text() {
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    tables_write(fp);
    trace_write(fp);
    dimension_write(fp);
    ellipse_write(fp);
    PolyLine_write(fp);
    // Closing must come first: buf and len are valid only after a flush or close. The buffer then
    // belongs to this function, which frees it after the copy.
    std::fclose(fp);
    std::string s(buf, len);
    free(buf);
    return s;
}

// The added values let a test notice a change that drawing_text() would not show, such as a moved
// Undo_index.
std::string drawing_state() {
    std::ostringstream o;
    o << drawing_text() << "scale " << printer.scale << " undo " << Undo_index << "\n";
    for (CAD_LIST *p = dimension_list_info.head; p; p = p->next) {
        const DIMENSION *d = static_cast<const DIMENSION *>(p->data);
        o << d->Color << ' ' << d->Color2 << ' ' << d->HorizontalAlign << ' ' << d->VerticalAlign
          << ' ' << d->WordSpace << ' ' << d->SpaceUnder << "\n";
    }
    return o.str();
}

std::string data_path(const char *name) {
    return std::string(DRAVIK_TEST_DATA) + "/" + name;
}

void DvkTest::SetUp() {
    ASSERT_TRUE(home_.enter("/tmp/dravik_dvk_XXXXXX"));
    // The folder is made in the scratch HOME before dravik_global_init runs.
    mkdir((home_.path() + "/.dravik").c_str(), 0750);
    clear_drawing();
    hooks_reset();
    dravik_global_init();
    Mag = 1.0f;
    MagX = MagY = 0.0;
    // The recorders go in after hooks_reset, which would remove them again.
    msgbox_hook = record_box;
    status_hook = record_status;
    layer_label_hook = record_layer;
    g_boxes.clear();
    g_status.clear();
    g_layer_labels.clear();
}

void DvkTest::TearDown() {
    hooks_reset();
    clear_drawing();
}

// An existing file of the same name is overwritten.
std::string DvkTest::file(const char *name, const std::string &text) {
    std::string p = home_.path() + "/" + name;
    write_text(p, text);
    return p;
}

CAD make_cad(int layer, int code, int style, int color, double sx, double sy, double ex,
             double ey, double cx, double cy, double r) {
    CAD c;
    // Fields without a parameter here keep what init_cad gives them.
    init_cad(&c);
    c.Layer = layer;
    c.Code = code;
    c.Style = style;
    c.Color = color;
    c.SX = sx;
    c.SY = sy;
    c.EX = ex;
    c.EY = ey;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    return c;
}
