#pragma once
// The binding of scrollbars and edit boxes to device registers.
//
// TRegisterSlider: a register slider. Every user action on the scrollbar sends its
// position at once (or through a TTamponVar when the row asks for pacing); Enter in
// the edit sends the typed value (converted when the row has a TConversion). The
// controls show only what the device reports: they are refreshed from the
// register's notification, with their signals blocked, and a scrollbar whose thumb
// the user is dragging is left alone until the thumb is released.
//
// TSlotSlider: a scrollbar and edit showing one field of the current effect slot;
// the owner supplies how to store into the slot and whether the slot may be sent.
//
// TRegisterSliderSet: builds a labelled scrollbar and edit per row of a table and
// binds them; pages describe their sliders as tables and never wire one by hand.
// A row naming a register the set already shows becomes a second view of it.

#include "widgets/binding/conversion.h"
#include "core/prompt/message_prompter.h"
#include "device/hub/notification_hub.h"
#include "widgets/binding/entry_text.h"
#include "device/pacing/tampon_var.h"
#include "device/driver/vrk_610_d.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;

namespace varnel::picture {

/// One register slider as a page lists it.
struct RegisterSliderRow {
    const char *name = "";             ///< object name stem: "BRGTM" gives "ScrollBar_BRGTM", "Edit_BRGTM"
    Reg reg = Reg::PCHAN;
    QString caption;                   ///< label text, also the accessible name
    const TConversion *conversion = nullptr;  ///< displayed units; entries accepted in its displayed range
    int entryMin = 0;                  ///< accepted entries without a conversion
    int entryMax = 255;
    bool paced = false;                ///< writes go through a TTamponVar
    /// Run right before each write of the register (e.g. the channel selection).
    std::function<void(TVRK_610_d &)> beforeWrite = {};
    /// Scrollbar range, kept within the register's (both 0: the register's range).
    int sliderMin = 0;
    int sliderMax = 0;
    /// Position (and its text) shown until the first report; -1: the range's low end.
    int start = -1;
    /// The scrollbar's large step (0: a sixteenth of its range).
    int largeStep = 0;
    /// The value shown and sent again for a refused entry (default: the driver's copy).
    std::function<std::uint32_t()> valueSource = {};
    /// Whether the device has reported that value (default: the driver's
    /// copy of the register was reported).
    std::function<bool()> valueKnown = {};
    /// A report moves the scrollbar even while its thumb is dragged.
    bool followsDuringDrag = false;
};

class TRegisterSlider : public QObject {
    Q_OBJECT
public:
    /// Where an operator's value comes from: a thumb drag (its moves and its
    /// release), a step of its own (arrow, page, wheel, key) or an entry.
    enum class Origin { Drag, Step, Entry };

    TRegisterSlider(NotificationHub &hub, app::MessagePrompter &prompter, RegisterSliderRow row,
                    QObject *parent = nullptr);

    /// Adds a place showing the register (a scrollbar and its edit). The
    /// scrollbar's range becomes the register's device range.
    void addView(QScrollBar *bar, QLineEdit *edit);
    /// Follows the register's notification (and, when paced, the link state).
    void attach();

    /// Shows the mirrored value (what the notification does), then takes the next
    /// paced value, if any, and sends it.
    void refresh();
    /// Shows the value without taking a paced one.
    void show();
    /// Sends the next value the pacing buffer yields, if it holds any.
    void sendNextPaced();
    /// Paces through `buffer`, which other sliders may share (one backlog for
    /// them all: its owner releases it when another slider takes it over).
    void shareBuffer(std::shared_ptr<TTamponVar> buffer) { m_buffer = std::move(buffer); }
    /// The link came or went: the answers of writes still out will not come.
    void linkStateChanged();

    /// The drag flag of view i: 1 while the user moves the thumb, else 0.
    int dragFlag(int view) const { return m_views.at(std::size_t(view)).tag; }
    int viewCount() const { return int(m_views.size()); }
    const RegisterSliderRow &row() const { return m_row; }
    TTamponVar *buffer() { return m_buffer.get(); }
    /// Replaces the pacing buffer's clock (tests).
    void setBufferClock(TTamponVar::Clock clock);

    /// The text an edit shows for a device value.
    QString displayText(std::uint32_t value) const;
    /// The value shown now (the row's source, else the driver's copy).
    std::uint32_t currentValue() const;
    /// Whether the device has reported the current value.
    bool currentValueKnown() const;
    /// Sends a value chosen by the operator (paced when the row says so).
    void send(std::uint32_t value, Origin origin = Origin::Step);
    /// The device value an entry sends, or nothing when it is refused: outside
    /// the row's entry range (the conversion's displayed range for converted
    /// rows) or, once converted, outside the register's range.
    std::optional<std::uint32_t> acceptedEntry(int entry) const;

signals:
    /// The operator is about to send a value (the slider's own paced takes
    /// excepted): the owner may select a channel or take over a shared buffer.
    void operatorSends(TRegisterSlider::Origin origin);

private:
    struct View {
        QPointer<QScrollBar> bar;
        QPointer<QLineEdit> edit;
        int tag = 0;
    };
    void onAction(std::size_t view, int action);
    void onPressed(std::size_t view);
    void onReleased(std::size_t view);
    void onEnter(std::size_t view);
    void write(std::uint32_t value);

    NotificationHub &m_hub;
    app::MessagePrompter &m_prompter;
    TVRK_610_d &m_driver;
    RegisterSliderRow m_row;
    std::vector<View> m_views;
    std::shared_ptr<TTamponVar> m_buffer;
};

/// One slot slider as the effects panel lists it.
struct SlotSliderRow {
    const char *name = "";
    Reg reg = Reg::PCHAN;
    QString caption;
    bool followsDevice = false;  ///< the register's report also moves the scrollbar
};

class TSlotSlider : public QObject {
    Q_OBJECT
public:
    TSlotSlider(NotificationHub &hub, app::MessagePrompter &prompter, SlotSliderRow row, QScrollBar *bar,
                QLineEdit *edit, QObject *parent = nullptr);

    /// Stores a value into the current slot's field.
    std::function<void(int)> storeInSlot;
    /// Whether the current slot may be sent to the device now.
    std::function<bool()> maySend;
    /// Runs after each value the operator gave was stored (and sent when allowed).
    std::function<void(int)> afterUserValue;

    void attach();
    /// Shows a slot's value (selecting another slot); never sends.
    void showValue(int value);
    /// The register's notification: the slot takes the value, the scrollbar
    /// follows when the row says so.
    void refresh();

    QScrollBar *scrollBar() const { return m_bar; }
    QLineEdit *edit() const { return m_edit; }

private:
    void userValue(int value);
    void onEnter();

    NotificationHub &m_hub;
    app::MessagePrompter &m_prompter;
    TVRK_610_d &m_driver;
    SlotSliderRow m_row;
    QPointer<QScrollBar> m_bar;
    QPointer<QLineEdit> m_edit;
};

/// The label, scrollbar and edit of one slider row, named after the row's stem
/// ("Label_BRGTM", "ScrollBar_BRGTM", "Edit_BRGTM"), in `grid` at `row` from `column`.
struct SliderWidgets {
    QLabel *label = nullptr;
    QScrollBar *bar = nullptr;
    QLineEdit *edit = nullptr;
};
SliderWidgets makeSliderWidgets(const QString &stem, const QString &caption, QGridLayout *grid, int row,
                                int column = 0);
/// The scrollbar and the edit of a slider without a label of its own; the
/// accessible names say what they set ("Audio 1 level", "Audio 1 level value").
QScrollBar *makeSliderBar(const QString &stem, const QString &accessibleName, QWidget *host);
QLineEdit *makeSliderEdit(const QString &stem, const QString &accessibleName, QWidget *host);

/// Labelled register sliders built from a table, in a grid (label, scrollbar, edit).
class TRegisterSliderSet : public QObject {
    Q_OBJECT
public:
    TRegisterSliderSet(NotificationHub &hub, app::MessagePrompter &prompter, QObject *parent = nullptr);

    /// Builds the widgets of each row into `grid` (starting at `firstRow`) and binds
    /// them. A row whose register is already in the set adds a view to its slider.
    void build(const std::vector<RegisterSliderRow> &rows, QGridLayout *grid, int firstRow = 0);
    /// Binds an existing scrollbar and edit as a further place of a register
    /// already built (the register shown on two pages).
    void addView(Reg reg, QScrollBar *bar, QLineEdit *edit);

    TRegisterSlider *slider(Reg reg) const;
    /// The widgets of the first row of `reg`.
    QScrollBar *scrollBar(Reg reg) const;
    QLineEdit *edit(Reg reg) const;
    QLabel *label(Reg reg) const;
    /// The widgets of the row named `stem`; all nullptr when there is none.
    SliderWidgets widgets(const QString &stem) const;
    /// Shows or hides the row named `stem`.
    void setRowVisible(const QString &stem, bool visible);
    const std::vector<TRegisterSlider *> &sliders() const { return m_sliders; }

private:
    struct Row {
        QString stem;
        Reg reg;
        SliderWidgets widgets;
    };
    const Row *firstRow(Reg reg) const;

    NotificationHub &m_hub;
    app::MessagePrompter &m_prompter;
    std::vector<TRegisterSlider *> m_sliders;
    std::vector<Row> m_rows;
};

}  // namespace varnel::picture
