#include "toolkit/qt/qt_window.h"

#include "toolkit/user_input.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

namespace vantorel {

namespace {

// Windows system colour 28, the inactive title bar's gradient, as Windows gives it by default.
QColor SystemColor(int index) { return index == 28 ? QColor(215, 228, 242) : QColor(240, 240, 240); }

QColor Rgb(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The design's fonts are Windows fonts; where they are missing, CJK fonts of the host
// stand in for them.
void InstallFontSubstitutes() {
    const QStringList cjk = {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Noto Serif CJK SC", "AR PL UMing CN"};
    QFont::insertSubstitutions(QString::fromUtf8("楷体_GB2312"), QStringList{"KaiTi", "AR PL UKai CN"} + cjk);
    QFont::insertSubstitutions(QString::fromUtf8("隶书"), QStringList{"LiSu"} + cjk);
    QFont::insertSubstitutions(QString::fromUtf8("宋体"), QStringList{"SimSun", "AR PL UMing CN"} + cjk);
    QFont::insertSubstitutions("MS Sans Serif", QStringList{"Microsoft Sans Serif", "DejaVu Sans", "Liberation Sans"} + cjk);
}

// A list that also reports a click on the row that is already selected, as the list
// boxes of the game's own system do: the list's click handler runs for it again, so a
// row that now holds another entry shows that entry.
class ClickableList : public QListWidget {
public:
    ClickableList(QWidget* parent, std::function<void(int)> selectedRowClicked)
        : QListWidget(parent), selectedRowClicked_(std::move(selectedRowClicked)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const int before = currentRow();
        QListWidget::mousePressEvent(event);
        const QListWidgetItem* item = itemAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && item != nullptr && row(item) == before && currentRow() == before)
            selectedRowClicked_(before);
    }

private:
    std::function<void(int)> selectedRowClicked_;
};

QFont MakeFont(const FontDesign& design) {
    QFont font(QString::fromStdString(design.face));
    font.setPixelSize(design.height);
    font.setBold(design.bold);
    return font;
}

void Colour(QWidget& widget, QPalette::ColorRole role, std::uint32_t rgb) {
    QPalette palette = widget.palette();
    palette.setColor(role, Rgb(rgb));
    widget.setPalette(palette);
}


}  // namespace

QtWindow::QtWindow(const FormDesign& design, const std::vector<Control*>& controls, QtApp& app, QWidget* owner)
    : QWidget(owner, owner ? Qt::Dialog : Qt::Widget), app_(app), itemHeight_(design.listItemHeight) {
    if (owner) setWindowModality(Qt::ApplicationModal);
    InstallFontSubstitutes();
    setWindowTitle(QString::fromStdString(design.caption));
    setFont(MakeFont(design.font));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SystemColor(design.backgroundSystemColor));
    setPalette(palette);
    setAutoFillBackground(true);
    setWindowOpacity(design.alpha / 255.0);
    move(design.left, design.top);
    resize(design.width, design.height);
    // The design gives the outer size; once the window system has framed the window,
    // the client area is what remains.
    QTimer::singleShot(0, this, [this, w = design.width, h = design.height] {
        const QSize frame = frameGeometry().size() - geometry().size();
        resize(w - frame.width(), h - frame.height());
    });

    std::map<int, QWidget*> tabOrder;
    for (const ControlDesign& d : design.controls) {
        const auto control = std::find_if(controls.begin(), controls.end(), [&](Control* c) { return c->Name() == d.name; });
        if (control == controls.end()) continue;
        QWidget* widget = MakeWidget(d, **control);
        widget->setObjectName(QString::fromStdString(d.name));
        widget->setGeometry(d.left, d.top, d.width, d.height);
        widget->setFont(MakeFont(d.font));
        if (d.color) Colour(*widget, QPalette::Base, *d.color);
        if (d.font.color) Colour(*widget, QPalette::WindowText, *d.font.color);
        if (d.tabOrder >= 0) tabOrder[d.tabOrder] = widget;
        else widget->setFocusPolicy(Qt::NoFocus);
        if (auto* list = dynamic_cast<QListWidget*>(widget)) {
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            list->setUniformItemSizes(true);
        }
        bindings_.push_back({*control, widget, d.autoSize, ~std::uint64_t{0}, std::nullopt});
        (*control)->OnChanged = [this] { Sync(); };
    }
    QWidget* previous = nullptr;
    for (const auto& [order, widget] : tabOrder) {
        if (previous) setTabOrder(previous, widget);
        previous = widget;
    }
    app_.SetWindow(this);
    app_.SetBeforeMessages([this] { Sync(); });
    Sync();
}

QtWindow::~QtWindow() {
    app_.SetBeforeMessages(nullptr);
    app_.SetWindow(nullptr);
    for (Binding& binding : bindings_) {
        binding.control->OnChanged = nullptr;
        // The widgets go with the window: nothing they signal on the way reaches a control.
        binding.widget->blockSignals(true);
    }
}

QWidget* QtWindow::MakeWidget(const ControlDesign& design, Control& control) {
    switch (design.kind) {
    case ControlKind::Label: return new QLabel(this);
    case ControlKind::Button: {
        auto* widget = new QPushButton(this);
        auto& button = dynamic_cast<Button&>(control);
        connect(widget, &QPushButton::clicked, this, [this, &button] {
            UserClick(app_, button);
            Sync();
        });
        return widget;
    }
    case ControlKind::Edit: {
        auto* widget = new QLineEdit(this);
        auto& edit = dynamic_cast<Edit&>(control);
        connect(widget, &QLineEdit::textEdited, this, [this, &edit](const QString& text) {
            UserType(app_, edit, FromQt(text));
            Sync();
        });
        return widget;
    }
    case ControlKind::ListBox: {
        auto& list = dynamic_cast<ListBox&>(control);
        const auto select = [this, &list](int row) {
            if (syncing_ || row < 0) return;
            UserSelect(app_, list, row);
            Sync();
        };
        auto* widget = new ClickableList(this, select);
        connect(widget, &QListWidget::currentRowChanged, this, select);
        return widget;
    }
    }
    return nullptr;
}

void QtWindow::Sync() {
    if (syncing_) return;
    syncing_ = true;
    for (Binding& binding : bindings_) SyncBinding(binding);
    syncing_ = false;
}

void QtWindow::SyncBinding(Binding& binding) {
    Control& control = *binding.control;
    QWidget& widget = *binding.widget;
    widget.setVisible(control.Visible());
    widget.setEnabled(control.Enabled());
    // Texts are converted for the widget only when they change: this runs at every
    // processing of pending messages.
    const bool textChanged = binding.textShown != control.ShownText();
    if (textChanged) binding.textShown = control.ShownText();
    const QString text = textChanged ? ToQt(*binding.textShown) : QString();
    if (auto* label = dynamic_cast<QLabel*>(&widget)) {
        if (textChanged) {
            label->setText(text);
            if (binding.autoSize) label->adjustSize();
        }
    } else if (auto* button = dynamic_cast<QPushButton*>(&widget)) {
        if (textChanged) button->setText(text);
    } else if (auto* edit = dynamic_cast<QLineEdit*>(&widget)) {
        edit->setReadOnly(dynamic_cast<const Edit&>(control).ReadOnly());
        if (textChanged && edit->text() != text) edit->setText(text);
    } else if (auto* list = dynamic_cast<QListWidget*>(&widget)) {
        auto& model = dynamic_cast<ListBox&>(control);
        // Hidden lists fill during the load; they are shown once they become visible.
        if (model.Visible()) SyncRows(model, *list, binding);
        if (list->currentRow() != model.ItemIndex()) {
            const QSignalBlocker quiet(list);
            list->setCurrentRow(model.ItemIndex());
            if (model.ItemIndex() >= 0) list->scrollToItem(list->item(model.ItemIndex()));
        }
    }
}

void QtWindow::SyncRows(ListBox& model, QListWidget& list, Binding& binding) {
    if (binding.rowsShown == model.Items().Revision()) return;
    binding.rowsShown = model.Items().Revision();
    const QSignalBlocker quiet(&list);
    const auto& rows = model.Items().Rows();
    const int height = std::max(itemHeight_, list.fontMetrics().height());
    list.setUpdatesEnabled(false);
    while (list.count() > static_cast<int>(rows.size())) delete list.takeItem(list.count() - 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString text = ToQt(rows[i]);
        const int row = static_cast<int>(i);
        if (row < list.count()) {
            if (list.item(row)->text() != text) list.item(row)->setText(text);
            continue;
        }
        auto* item = new QListWidgetItem(text);
        item->setSizeHint(QSize(model.HorizontalExtent(), height));
        list.addItem(item);
    }
    list.setUpdatesEnabled(true);
}

}  // namespace vantorel
