#pragma once
// The controls of a window as the editor's handlers see them: plain state that a
// window backend mirrors onto native controls. Texts are 8-bit code page texts.
// Changing a property from code never runs a handler, except that an edit's change
// handler runs whenever its text changes, as in the native controls.

#include "text/row_list.h"

#include <functional>
#include <string>

namespace vantorel {

class Control {
public:
    explicit Control(std::string name) : name_(std::move(name)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { Set(visible_, visible); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { Set(enabled_, enabled); }
    // The text the control shows in its own place: a label's or button's caption, an
    // edit's text; empty for a list, whose rows are shown apart.
    virtual const std::string& ShownText() const;

    // Runs after every change of a property made through this class (not of list rows,
    // which a backend follows through RowList::Revision).
    std::function<void()> OnChanged;

protected:
    template <typename T>
    void Set(T& property, T value) {
        if (property == value) return;
        property = std::move(value);
        if (OnChanged) OnChanged();
    }

private:
    std::string name_;
    bool visible_ = true;
    bool enabled_ = true;
};

class Label : public Control {
public:
    using Control::Control;
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { Set(caption_, std::move(caption)); }
    const std::string& ShownText() const override { return caption_; }

private:
    std::string caption_;
};

class Button : public Control {
public:
    using Control::Control;
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { Set(caption_, std::move(caption)); }
    const std::string& ShownText() const override { return caption_; }
    std::function<void()> OnClick;

private:
    std::string caption_;
};

class Edit : public Control {
public:
    using Control::Control;
    const std::string& Text() const { return text_; }
    const std::string& ShownText() const override { return text_; }
    // Runs OnChange when the text changes.
    void SetText(std::string text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { Set(readOnly_, readOnly); }
    std::function<void()> OnChange;

private:
    std::string text_;
    bool readOnly_ = false;
};

class ListBox : public Control {
public:
    using Control::Control;
    RowList& Items() { return items_; }
    const RowList& Items() const { return items_; }
    // The selected row, -1 for none.
    int ItemIndex() const { return itemIndex_ < items_.Count() ? itemIndex_ : -1; }
    // Selects a row from code: no handler runs; a row that does not exist selects none.
    void SetItemIndex(int row) { Set(itemIndex_, row >= 0 && row < items_.Count() ? row : -1); }
    // Pixels the rows can be scrolled sideways.
    int HorizontalExtent() const { return horizontalExtent_; }
    void SetHorizontalExtent(int pixels) { Set(horizontalExtent_, pixels); }
    // Runs when the user selects a row.
    std::function<void()> OnClick;

private:
    RowList items_;
    int itemIndex_ = -1;
    int horizontalExtent_ = 0;
};

// The open-file dialog. Showing it is the window backend's work (Application).
struct OpenDialog {
    std::string Filter;    // "description|pattern"
    std::string FileName;  // the last file confirmed; unchanged on cancel
    std::string InitialDir;  // the host folder it opens in before a file is confirmed; empty for the current one
};

}  // namespace vantorel
