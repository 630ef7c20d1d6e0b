#include "model/component_node.h"

#include <algorithm>

KIV_DEFINE_CLASS(KivDBComponent, KivDBDialog, "KivNull", "Dialog")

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
    std::unique_ptr<KivUnicodeString[]> titles;
    if (other.column_titles_ && count > 0) {
        titles = std::make_unique<KivUnicodeString[]>(static_cast<std::size_t>(count));
        other.GetColumnTitles(titles.get());
    }
    std::unique_ptr<int[]> visibility;
    std::unique_ptr<int[]> widths;
    if (other.column_visibility_ && other.column_text_widths_ && count > 0) {
        visibility = std::make_unique<int[]>(static_cast<std::size_t>(count));
        widths = std::make_unique<int[]>(static_cast<std::size_t>(count));
        other.GetColumnVisibility(visibility.get());
        other.GetColumnTextWidths(widths.get());
    }
    column_titles_ = std::move(titles);
    column_title_count_ = column_titles_ ? count : 0;
    column_visibility_ = std::move(visibility);
    column_text_widths_ = std::move(widths);
    column_room_ = column_visibility_ ? count : 0;
    column_count_ = other.column_count_;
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
    const int kept = column_visibility_ && column_text_widths_ ? std::clamp(column_count_, 0, column_room_) : 0;
    for (int i = 0; i < count; ++i) {
        visibility[i] = i < kept ? column_visibility_[i] : 1;
        widths[i] = i < kept ? column_text_widths_[i] : 0;
    }
    column_visibility_ = std::move(visibility);
    column_text_widths_ = std::move(widths);
    column_room_ = count;
    column_count_ = count;
}

void KivDBComponent::GetColumnTitles(KivUnicodeString* titles) const {
    if (!titles || !column_titles_) return;
    for (int i = 0; i < column_count_; ++i)
        titles[i] = i < column_title_count_ ? column_titles_[i] : KivUnicodeString();
}

void KivDBComponent::SetColumnTitles(const KivUnicodeString* titles) {
    if (!titles) return;
    const int count = std::max(column_count_, 0);
    auto stored = std::make_unique<KivUnicodeString[]>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) stored[i] = titles[i];
    column_titles_ = std::move(stored);
    column_title_count_ = count;
}

// The visibility and width arrays always have room for a positive column
// count, so the setters copy into them in place.
void KivDBComponent::GetColumnVisibility(int* flags) const {
    if (!flags || !column_visibility_) return;
    std::copy_n(column_visibility_.get(), std::clamp(column_count_, 0, column_room_), flags);
}

void KivDBComponent::SetColumnVisibility(const int* flags) {
    if (!flags || !column_visibility_) return;
    std::copy_n(flags, std::clamp(column_count_, 0, column_room_), column_visibility_.get());
}

void KivDBComponent::GetColumnTextWidths(int* widths) const {
    if (!widths || !column_text_widths_) return;
    std::copy_n(column_text_widths_.get(), std::clamp(column_count_, 0, column_room_), widths);
}

void KivDBComponent::SetColumnTextWidths(const int* widths) {
    if (!widths || !column_text_widths_) return;
    std::copy_n(widths, std::clamp(column_count_, 0, column_room_), column_text_widths_.get());
}
