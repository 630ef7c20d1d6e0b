#include "model/component_node.h"

#include <algorithm>

KIV_DEFINE_CLASS(KivDBComponent, KivDBDialog, "KivNull", "Dialog")

// Four lines from the node pool, the first three of which a release reads.
static_assert(sizeof(KivDBComponent) <= 256);

KivDBComponent::KivDBComponent(const KivDBComponent& other) : KivDBDialog(other) {
    CopyComponentFields(other);
}

// The component fields go first: the node part may let go of the source
// when it is one of this node's own children.
KivDBComponent& KivDBComponent::operator=(const KivDBComponent& other) {
    if (this == &other) return *this;
    CopyComponentFields(other);
    KivDBDialog::operator=(other);
    return *this;
}

// The column arrays are copied deeply, column-count entries each; titles
// beyond the length they were last set with read as empty texts.
void KivDBComponent::CopyComponentFields(const KivDBComponent& other) {
    precision_ = other.precision_;
    state_ = other.state_;
    rare_ = other.rare_;
    decimal_point_ = other.decimal_point_;
    box_size_ = other.box_size_;
    int_step_ = other.int_step_;
    int_step_count_ = other.int_step_count_;
    int_min_ = other.int_min_;
    int_max_ = other.int_max_;
    float_step_count_ = other.float_step_count_;
    float_min_ = other.float_min_;
    float_max_ = other.float_max_;
    visible_column_count_ = other.visible_column_count_;
    visible_line_count_ = other.visible_line_count_;
    max_char_width_ = other.max_char_width_;
    text_width_ = other.text_width_;
    text_height_ = other.text_height_;

    const int count = std::max(other.column_count_, 0);
    const Columns* from = other.columns_.get();
    std::unique_ptr<KivUnicodeString[]> titles;
    if (from && from->titles && count > 0) {
        titles = std::make_unique<KivUnicodeString[]>(static_cast<std::size_t>(count));
        other.GetColumnTitles(titles.get());
    }
    std::unique_ptr<int[]> visibility;
    std::unique_ptr<int[]> widths;
    if (from && from->visibility && from->widths && count > 0) {
        visibility = std::make_unique<int[]>(static_cast<std::size_t>(count));
        widths = std::make_unique<int[]>(static_cast<std::size_t>(count));
        other.GetColumnVisibility(visibility.get());
        other.GetColumnTextWidths(widths.get());
    }
    std::unique_ptr<Columns> columns;
    if (titles || visibility) {
        columns = std::make_unique<Columns>();
        columns->title_count = titles ? count : 0;
        columns->titles = std::move(titles);
        columns->room = visibility ? count : 0;
        columns->visibility = std::move(visibility);
        columns->widths = std::move(widths);
    }
    columns_ = std::move(columns);
    column_count_ = other.column_count_;
}

KivDBComponent::Columns& KivDBComponent::MadeColumns() {
    if (!columns_) columns_ = std::make_unique<Columns>();
    return *columns_;
}

// Growing makes room for the new columns: shown, with text width 0. A
// smaller count, a negative one included, only changes the count; the
// arrays keep their room.
void KivDBComponent::SetColumnCount(int count) {
    if (count <= column_count_ || count <= 0) {
        column_count_ = count;
        return;
    }
    auto visibility = std::make_unique<int[]>(static_cast<std::size_t>(count));
    auto widths = std::make_unique<int[]>(static_cast<std::size_t>(count));
    const Columns* old = columns_.get();
    const int kept = old && old->visibility && old->widths ? std::clamp(column_count_, 0, old->room) : 0;
    for (int i = 0; i < count; ++i) {
        visibility[i] = i < kept ? old->visibility[i] : 1;
        widths[i] = i < kept ? old->widths[i] : 0;
    }
    Columns& columns = MadeColumns();
    columns.visibility = std::move(visibility);
    columns.widths = std::move(widths);
    columns.room = count;
    column_count_ = count;
}

void KivDBComponent::GetColumnTitles(KivUnicodeString* titles) const {
    const Columns* columns = columns_.get();
    if (!titles || !columns || !columns->titles) return;
    for (int i = 0; i < column_count_; ++i)
        titles[i] = i < columns->title_count ? columns->titles[i] : KivUnicodeString();
}

void KivDBComponent::SetColumnTitles(const KivUnicodeString* titles) {
    if (!titles) return;
    const int count = std::max(column_count_, 0);
    auto stored = std::make_unique<KivUnicodeString[]>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) stored[i] = titles[i];
    Columns& columns = MadeColumns();
    columns.titles = std::move(stored);
    columns.title_count = count;
}

// The visibility and width arrays always have room for a positive column
// count, so the setters copy into them in place.
void KivDBComponent::GetColumnVisibility(int* flags) const {
    const Columns* columns = columns_.get();
    if (!flags || !columns || !columns->visibility) return;
    std::copy_n(columns->visibility.get(), std::clamp(column_count_, 0, columns->room), flags);
}

void KivDBComponent::SetColumnVisibility(const int* flags) {
    Columns* columns = columns_.get();
    if (!flags || !columns || !columns->visibility) return;
    std::copy_n(flags, std::clamp(column_count_, 0, columns->room), columns->visibility.get());
}

void KivDBComponent::GetColumnTextWidths(int* widths) const {
    const Columns* columns = columns_.get();
    if (!widths || !columns || !columns->widths) return;
    std::copy_n(columns->widths.get(), std::clamp(column_count_, 0, columns->room), widths);
}

void KivDBComponent::SetColumnTextWidths(const int* widths) {
    Columns* columns = columns_.get();
    if (!widths || !columns || !columns->widths) return;
    std::copy_n(widths, std::clamp(column_count_, 0, columns->room), columns->widths.get());
}
