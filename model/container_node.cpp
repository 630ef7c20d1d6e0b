#include "model/container_node.h"

#include "model/kinds.h"

KIV_DEFINE_CLASS(KivDBContainer, KivDBDialog, "KivNull", "Dialog")

namespace {

// Flags 1..count of a list into an array; 0 where the list is shorter.
void ReadFlags(const KivRawCollint& list, int count, int* out) {
    if (!out) return;
    for (int i = 0; i < count; ++i) out[i] = list[i + 1];
}

void WriteFlags(KivRawCollint& list, int count, const int* in) {
    if (!in) return;
    list.RemoveAll();
    if (count > 0) list.Reserve(count);
    for (int i = 0; i < count; ++i) list.Append(in[i]);
}
}  // namespace

KivDBContainer& KivDBContainer::operator=(const KivDBContainer& other) {
    if (this == &other) return *this;
    row_flags_ = other.row_flags_;
    column_flags_ = other.column_flags_;
    rows_ = other.rows_;
    columns_ = other.columns_;
    rare_ = other.rare_;
    default_button_ = other.default_button_;
    active_tab_page_ = other.active_tab_page_;
    KivDBDialog::operator=(other);
    return *this;
}

void KivDBContainer::SetActiveTabPage(int page) {
    if (page >= 1 && page <= GetChildCount()) active_tab_page_ = page;
}

int KivDBContainer::GetActiveTabPage() const {
    if (GetKind() != kKivKindTabContainer) return 0;
    if (GetChildCount() == 1) return 1;
    return active_tab_page_;
}

void KivDBContainer::GetLayout(int& columns, int& rows) const {
    columns = columns_;
    rows = rows_;
}

void KivDBContainer::SetLayout(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
}

void KivDBContainer::GetResizeability(int* column_flags, int* row_flags) const {
    ReadFlags(column_flags_, columns_, column_flags);
    ReadFlags(row_flags_, rows_, row_flags);
}

void KivDBContainer::SetResizeability(int* column_flags, int* row_flags) {
    WriteFlags(column_flags_, columns_, column_flags);
    WriteFlags(row_flags_, rows_, row_flags);
}
