/*
 * Sets up entity records and gives DIMENSION its value semantics. Copying duplicates both malloc
 * arrays through dup_array, assignment goes through a temporary copy, and free_arrays is the
 * common release. A count is 0 whenever its array is absent.
 */
#include "cad.h"

#include <cstdlib>
#include <cstring>

namespace {

// Copies bytes, so T must be a plain structure. Returns null for an empty source and for a failed
// malloc alike; the caller then has to zero the count.
template <class T>
T *dup_array(const T *src, int n) {
    if (src == nullptr || n <= 0) return nullptr;
    T *p = static_cast<T *>(std::malloc(sizeof(T) * static_cast<size_t>(n)));
    if (p != nullptr) std::memcpy(p, src, sizeof(T) * static_cast<size_t>(n));
    return p;
}

}  // namespace

DIMENSION::DIMENSION() {
    // Plain fields all zero, arrays absent.
    std::memset(static_cast<void *>(this), 0, sizeof(*this));
}

DIMENSION::DIMENSION(const DIMENSION &o) {
    // This also copies o's two pointers, which the lines below must replace before anything can
    // free them.
    std::memcpy(static_cast<void *>(this), &o, sizeof(*this));
    Stroke = dup_array(o.Stroke, o.StrokeNum);
    if (Stroke == nullptr) StrokeNum = 0;
    AssistLine = dup_array(o.AssistLine, o.index);
    if (AssistLine == nullptr) index = 0;
}

DIMENSION &DIMENSION::operator=(const DIMENSION &o) {
    if (this == &o) return *this;
    // The copy is made before the old arrays are released.
    DIMENSION tmp(o);
    free_arrays();
    std::memcpy(static_cast<void *>(this), &tmp, sizeof(*this));
    // tmp's arrays now belong to *this
    tmp.Stroke = nullptr;
    tmp.StrokeNum = 0;
    tmp.AssistLine = nullptr;
    tmp.index = 0;
    return *this;
}

DIMENSION::~DIMENSION() {
    free_arrays();
}

void DIMENSION::free_arrays() {
    std::free(Stroke);
    Stroke = nullptr;
    StrokeNum = 0;
    std::free(AssistLine);
    AssistLine = nullptr;
    index = 0;
}

// Sets every field, so it also works on a record in raw memory.
int init_cad(CAD *rec) {
    rec->Layer = 0;
    rec->Code = 0;
    rec->Style = 1;
    rec->Color = 0xFFFFFF;
    rec->SX = rec->SY = 0.0;
    rec->EX = rec->EY = 0.0;
    rec->CX = rec->CY = 0.0;
    rec->R = 0.0;
    rec->reserve = 0;
    return 1;
}

int init_ellipse(ELLIPSE *rec) {
    rec->Code = 0;
    rec->Layer = 0;
    rec->Color = 0xFFFFFF;
    rec->Style = 0;
    rec->CX = rec->CY = 0.0;
    rec->DX = rec->DY = 0.0;
    rec->K = 360.0;
    rec->SA = 0.0;
    rec->EA = 360.0;
    return 1;
}

int init_vertex(VERTEX *rec) {
    rec->reserved = 0;
    rec->x = rec->y = 0.0;
    return 1;
}

int init_insert(INSERT *rec) {
    std::memset(rec->name, 0, sizeof(rec->name));
    std::strcpy(rec->name, "None");
    rec->layer = 0;
    rec->color = 0xFFFFFF;
    rec->style = 0;
    rec->x = rec->y = 0.0;
    rec->angle = 0.0;
    rec->scale_x = rec->scale_y = 1.0;
    rec->column_num = rec->row_num = 0;
    rec->column_pitch = rec->row_pitch = 0.0;
    return 1;
}
