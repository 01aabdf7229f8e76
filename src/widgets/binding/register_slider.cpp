/*
 * Binds scrollbars and line edits to device registers and builds them from row tables.
 * TRegisterSlider sends an operator's value through write(), which runs the row's beforeWrite hook
 * and then writes the driver. For a paced row the value goes through a TTamponVar instead of
 * straight out, and the buffer's next value is written on each report of the register (refresh,
 * then sendNextPaced). Its views show only reported values and leave alone a scrollbar whose thumb
 * is held. TSlotSlider stores each reported or operator value through owner hooks and writes only
 * when maySend allows. TRegisterSliderSet creates a label, scrollbar and edit per row and keeps
 * one TRegisterSlider per register, so a repeated register gains a view; reports reach the
 * controls only once attach() has run.
 */
#include "widgets/binding/register_slider.h"

#include "widgets/room/qt_subscriptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <stdexcept>

namespace varnel::picture {

namespace {

// Gives the bar the register's full range. The page step is a sixteenth of the span, at least 1: a
// range of 0..255 gives 255/16 = 15, and 0..10 gives 0, which is raised to 1.
void setDeviceRange(QScrollBar *bar, Reg reg)
{
    const RegisterInfo &info = registerInfo(reg);
    bar->setRange(info.minimum, info.maximum);
    bar->setSingleStep(1);
    bar->setPageStep(std::max(1, (info.maximum - info.minimum) / 16));
    // These bars set a value: Right, Up and the wheel turned up increase it, as
    // on a slider (a scrollbar's defaults invert the keys and the wheel).
    bar->setInvertedControls(false);
}

// The row's own range within the register's, its large step and start position.
void setRowRange(QScrollBar *bar, const RegisterSliderRow &row)
{
    // The row's limits are intersected with the register's and never widen it: a register of
    // 0..255 and a row of 16..300 give 16..255. Both limits 0 keep the register's range, and
    // largeStep 0 keeps the sixteenth set by setDeviceRange.
    setDeviceRange(bar, row.reg);
    if (row.sliderMin != 0 || row.sliderMax != 0)
        bar->setRange(std::max(bar->minimum(), row.sliderMin), std::min(bar->maximum(), row.sliderMax));
    if (row.largeStep > 0)
        bar->setPageStep(row.largeStep);
}

}  // namespace

// --- TRegisterSlider ------------------------------------------------------------

TRegisterSlider::TRegisterSlider(NotificationHub &hub, app::MessagePrompter &prompter, RegisterSliderRow row,
                                 QObject *parent)
    : QObject(parent), m_hub(hub), m_prompter(prompter), m_driver(hub.driver()), m_row(std::move(row))
{
    setObjectName(QStringLiteral("RegisterSlider_%1").arg(QLatin1String(m_row.name)));
    // A paced row gets a buffer of its own here; shareBuffer may later replace it with one that
    // several sliders share.
    if (m_row.paced)
        m_buffer = std::make_shared<TTamponVar>();
}

void TRegisterSlider::setBufferClock(TTamponVar::Clock clock)
{
    // A fresh buffer replaces the current one, so any backlog and any sharing with other sliders
    // are dropped; an unpaced row stays without a buffer.
    if (m_row.paced)
        m_buffer = std::make_shared<TTamponVar>(std::move(clock));
}

void TRegisterSlider::addView(QScrollBar *bar, QLineEdit *edit)
{
    // The lambdas below capture this index into m_views; views are only ever appended, so the
    // index stays valid.
    const std::size_t i = m_views.size();
    // A further place starts as the first one shows the register now.
    const View first = i > 0 ? m_views.front() : View{};
    m_views.push_back(View{bar, edit, 0});
    if (bar) {
        setRowRange(bar, m_row);
        const QSignalBlocker block(bar);
        // Start position: the first view's position, else the row's start, else the range's low
        // end. The blocker keeps this setValue's valueChanged from other listeners, and the
        // connections below are made only afterwards.
        bar->setValue(first.bar ? first.bar->value() : m_row.start >= 0 ? m_row.start : bar->minimum());
        // actionTriggered comes only from user actions on the bar, never from setValue, so reports
        // and the start position send nothing.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, i](int action) { onAction(i, action); });
        connect(bar, &QAbstractSlider::sliderPressed, this, [this, i] { onPressed(i); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, i] { onReleased(i); });
    }
    if (edit) {
        // With neither a first edit nor a start value, the edit keeps whatever text it had until
        // the first report.
        if (first.edit)
            edit->setText(first.edit->text());
        else if (m_row.start >= 0)
            edit->setText(displayText(std::uint32_t(m_row.start)));
        connect(edit, &QLineEdit::returnPressed, this, [this, i] { onEnter(i); });
    }
}

void TRegisterSlider::attach()
{
    // Each notification of the register refreshes the views and may send the next paced value; a
    // paced row also calls linkStateChanged on the OnConnected event.
    app::follow(m_hub, this, m_row.reg, [this] { refresh(); });
    if (m_row.paced)
        app::follow(m_hub, this, Event::OnConnected, [this] { linkStateChanged(); });
}

QString TRegisterSlider::displayText(std::uint32_t value) const
{
    // A converted row shows the conversion's text for the device value. An overflow_error from the
    // conversion shows "0" instead; any other exception passes to the caller.
    if (m_row.conversion) {
        try {
            return QString::fromStdString(m_row.conversion->PositionDriver(int(value)));
        } catch (const std::overflow_error &) {
            return QStringLiteral("0");
        }
    }
    return QString::number(value);
}

std::uint32_t TRegisterSlider::currentValue() const
{
    // The row's hooks, when given, take precedence over the driver's copy, so a row can show and
    // resend a value kept elsewhere.
    return m_row.valueSource ? m_row.valueSource() : m_driver.ReadVar(m_row.reg);
}

bool TRegisterSlider::currentValueKnown() const
{
    return m_row.valueKnown ? m_row.valueKnown() : m_driver.Reported(m_row.reg);
}

void TRegisterSlider::refresh()
{
    // Showing comes first, so the views carry the reported value before the next paced value, if
    // any, is written. A paced backlog therefore advances by one value per report of the register.
    show();
    sendNextPaced();
}

void TRegisterSlider::show()
{
    const std::uint32_t value = currentValue();
    const QString text = displayText(value);
    // Every edit takes the text. A scrollbar is skipped while its view's tag is 1 (thumb held),
    // unless the row follows during drags, so a report cannot pull the thumb away from the
    // operator. The blockers keep textChanged and valueChanged from reaching other listeners.
    for (View &v : m_views) {
        if (v.edit) {
            const QSignalBlocker block(v.edit);
            v.edit->setText(text);
        }
        if (v.bar && (v.tag == 0 || m_row.followsDuringDrag)) {
            const QSignalBlocker block(v.bar);
            v.bar->setValue(int(value));
        }
    }
}

void TRegisterSlider::sendNextPaced()
{
    // Nothing goes out without a buffer or while Vide() reports true. Otherwise the value from
    // ExtraitReadOnly() is written directly rather than through send, so no operatorSends is
    // emitted for it.
    if (m_buffer && !m_buffer->Vide())
        write(std::uint32_t(m_buffer->ExtraitReadOnly()));
}

void TRegisterSlider::linkStateChanged()
{
    if (m_buffer)
        m_buffer->Release();
}

void TRegisterSlider::write(std::uint32_t value)
{
    // Every write, paced or not, runs the hook right before it, e.g. to select the channel the
    // register belongs to.
    if (m_row.beforeWrite)
        m_row.beforeWrite(m_driver);
    m_driver.WriteVar(m_row.reg, value);
}

void TRegisterSlider::send(std::uint32_t value, Origin origin)
{
    // Emitted before any write, so the owner can select a channel or hand this slider a shared
    // buffer before the value is used.
    emit operatorSends(origin);
    // Unpaced: the value is written at once. Paced: it is written at once only when Vide() reports
    // true, and it is handed to Ajout() in either case; later values wait there until refresh()
    // calls sendNextPaced().
    if (!m_buffer) {
        write(value);
        return;
    }
    if (m_buffer->Vide())
        write(value);
    m_buffer->Ajout(std::int32_t(value));
}

void TRegisterSlider::onAction(std::size_t view, int action)
{
    View &v = m_views[view];
    // Only a thumb drag keeps the flag up until its release; a line, page, wheel
    // or key step is a complete scroll of its own.
    const bool drag = action == QAbstractSlider::SliderMove && v.bar->isSliderDown();
    // A line, page, wheel or key step clears the tag even if an earlier drag left it set.
    v.tag = drag ? 1 : 0;
    // The code reads sliderPosition rather than value, because during actionTriggered the position
    // already reflects the action while the value has not yet been updated.
    send(std::uint32_t(v.bar->sliderPosition()), drag ? Origin::Drag : Origin::Step);
}

void TRegisterSlider::onPressed(std::size_t view)
{
    // The tag is set on press, before any move, so a report that arrives between the press and the
    // first move already leaves the thumb alone.
    m_views[view].tag = 1;
}

void TRegisterSlider::onReleased(std::size_t view)
{
    View &v = m_views[view];
    // Clearing the tag lets the next report move the thumb again; the position is sent even when
    // it equals the last move's.
    v.tag = 0;
    send(std::uint32_t(v.bar->sliderPosition()), Origin::Drag);  // the end of the scroll: final position
}

std::optional<std::uint32_t> TRegisterSlider::acceptedEntry(int entry) const
{
    // One rule for every converted slider (positions, colours, zoom sizes): an
    // entry outside the displayed range is refused, never replaced by the
    // middle of the range, which would move the picture to a value nobody
    // typed (a zoom of 90 % would become 150 %).
    const int lo = m_row.conversion ? m_row.conversion->ValMinAffichage() : m_row.entryMin;
    const int hi = m_row.conversion ? m_row.conversion->ValMaxAffichage() : m_row.entryMax;
    if (entry < lo || entry > hi)
        return std::nullopt;
    int value = entry;
    // A conversion that overflows on the entry refuses it as well.
    if (m_row.conversion) {
        try {
            value = m_row.conversion->PositionAffichage(entry);
        } catch (const std::overflow_error &) {
            return std::nullopt;
        }
    }
    // What the register cannot hold is never sent: the device would drop it, or
    // worse, keep a value the controls cannot show.
    const RegisterInfo &info = registerInfo(m_row.reg);
    if (value < info.minimum || value > info.maximum)
        return std::nullopt;
    return std::uint32_t(value);
}

void TRegisterSlider::onEnter(std::size_t view)
{
    QLineEdit *edit = m_views[view].edit;
    int entry = 0;
    // Text that is not a decimal integer only raises an error message; nothing is sent and the
    // edit keeps the typed text.
    if (!parseDecimalInteger(edit->text(), entry)) {
        m_prompter.tell(notAnIntegerMessage(edit->text()), app::MessagePrompter::Kind::Error);
        return;
    }
    // A refused entry sends the current value again: the device's answer
    // restores the display. A value the device never reported is only the
    // copy's 0: nothing goes out, and its first report will set the edit.
    if (const std::optional<std::uint32_t> accepted = acceptedEntry(entry))
        send(*accepted, Origin::Entry);
    else if (currentValueKnown())
        send(currentValue(), Origin::Entry);
}

// --- TSlotSlider ----------------------------------------------------------------

TSlotSlider::TSlotSlider(NotificationHub &hub, app::MessagePrompter &prompter, SlotSliderRow row, QScrollBar *bar,
                         QLineEdit *edit, QObject *parent)
    : QObject(parent), m_hub(hub), m_prompter(prompter), m_driver(hub.driver()), m_row(std::move(row)), m_bar(bar), m_edit(edit)
{
    setObjectName(QStringLiteral("SlotSlider_%1").arg(QLatin1String(m_row.name)));
    setDeviceRange(bar, m_row.reg);
    // valueChanged fires for every change, including those from showValue and refresh, so the edit
    // mirrors the bar whatever moved it.
    connect(bar, &QAbstractSlider::valueChanged, this, [this](int v) {
        if (m_edit)
            m_edit->setText(QString::number(v));
    });
    // Only user actions reach userValue; sliderPosition gives the position that the action
    // produced before the value is updated.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this](int) { userValue(m_bar->sliderPosition()); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { onEnter(); });
    // The edit starts with the bar's value, which setDeviceRange may already have clamped into the
    // register's range.
    m_edit->setText(QString::number(bar->value()));
}

void TSlotSlider::attach()
{
    app::follow(m_hub, this, m_row.reg, [this] { refresh(); });
}

void TSlotSlider::showValue(int value)
{
    m_bar->setValue(value);  // programmatic: no action, nothing sent
}

void TSlotSlider::refresh()
{
    // The slot always takes the reported value. The scrollbar moves only for rows that follow the
    // device, and that setValue sends nothing because it triggers no action.
    const int value = int(m_driver.ReadVar(m_row.reg));
    if (storeInSlot)
        storeInSlot(value);
    if (m_row.followsDevice)
        m_bar->setValue(value);
}

void TSlotSlider::userValue(int value)
{
    // The slot stores the value first. With no maySend hook the register is always written, and
    // afterUserValue runs whether or not the write happened.
    if (storeInSlot)
        storeInSlot(value);
    if (!maySend || maySend())
        m_driver.WriteVar(m_row.reg, std::uint32_t(value));
    if (afterUserValue)
        afterUserValue(value);
}

void TSlotSlider::onEnter()
{
    int entry = 0;
    if (!parseDecimalInteger(m_edit->text(), entry)) {
        m_prompter.tell(notAnIntegerMessage(m_edit->text()), app::MessagePrompter::Kind::Error);
        return;
    }
    m_bar->setValue(entry);  // clamped to the register's range; the edit follows
    // Rewriting the edit also covers an entry clamped to the value the bar already had:
    // valueChanged does not fire then, and the typed text would otherwise stay. Example with a
    // range of 0..255 and the bar at 255: typing 300 shows 255 again and sends 255.
    m_edit->setText(QString::number(m_bar->value()));
    userValue(m_bar->value());
}

// --- TRegisterSliderSet ---------------------------------------------------------

TRegisterSliderSet::TRegisterSliderSet(NotificationHub &hub, app::MessagePrompter &prompter, QObject *parent)
    : QObject(parent), m_hub(hub), m_prompter(prompter)
{
}

QScrollBar *makeSliderBar(const QString &stem, const QString &accessibleName, QWidget *host)
{
    auto *bar = new QScrollBar(Qt::Horizontal, host);
    bar->setObjectName(QStringLiteral("ScrollBar_%1").arg(stem));
    bar->setAccessibleName(accessibleName);
    bar->setMinimumWidth(120);
    return bar;
}

QLineEdit *makeSliderEdit(const QString &stem, const QString &accessibleName, QWidget *host)
{
    auto *edit = new QLineEdit(host);
    edit->setObjectName(QStringLiteral("Edit_%1").arg(stem));
    edit->setAccessibleName(QStringLiteral("%1 value").arg(accessibleName));
    // Wide enough for "-0000" in the edit's own font, plus 12 pixels.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 12);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

SliderWidgets makeSliderWidgets(const QString &stem, const QString &caption, QGridLayout *grid, int row, int column)
{
    QWidget *host = grid->parentWidget();
    SliderWidgets w;
    w.label = new QLabel(caption, host);
    w.label->setObjectName(QStringLiteral("Label_%1").arg(stem));
    w.bar = makeSliderBar(stem, caption, host);
    w.edit = makeSliderEdit(stem, caption, host);
    // The label's mnemonic puts focus into the edit, the only part of the row that takes typed
    // input.
    w.label->setBuddy(w.edit);
    // Label, scrollbar and edit take three adjacent columns, starting at `column`.
    grid->addWidget(w.label, row, column);
    grid->addWidget(w.bar, row, column + 1);
    grid->addWidget(w.edit, row, column + 2);
    return w;
}

void TRegisterSliderSet::build(const std::vector<RegisterSliderRow> &rows, QGridLayout *grid, int firstRow)
{
    int r = firstRow;
    // Each row takes the next grid row, even when its register repeats.
    for (const RegisterSliderRow &row : rows) {
        const QString stem = QLatin1String(row.name);
        const SliderWidgets w = makeSliderWidgets(stem, row.caption, grid, r++);
        // There is one slider per register. A repeated register reuses the first row's slider, so
        // conversion, pacing, range and hooks all come from that first row; a later row's settings
        // only name and place its widgets.
        TRegisterSlider *s = slider(row.reg);
        if (!s) {
            s = new TRegisterSlider(m_hub, m_prompter, row, this);
            // attach runs once per slider, so a register with several rows is refreshed once per
            // report.
            s->attach();
            m_sliders.push_back(s);
        }
        s->addView(w.bar, w.edit);
        // Every row is recorded, so widgets(stem) also finds the later rows of a repeated
        // register.
        m_rows.push_back({stem, row.reg, w});
    }
}

void TRegisterSliderSet::addView(Reg reg, QScrollBar *bar, QLineEdit *edit)
{
    // A register the set has not built is ignored.
    if (TRegisterSlider *s = slider(reg))
        s->addView(bar, edit);
}

TRegisterSlider *TRegisterSliderSet::slider(Reg reg) const
{
    // The first match wins; build keeps a single slider per register.
    for (TRegisterSlider *s : m_sliders)
        if (s->row().reg == reg)
            return s;
    return nullptr;
}

const TRegisterSliderSet::Row *TRegisterSliderSet::firstRow(Reg reg) const
{
    // Returns the register's first row, so scrollBar, edit and label give that row's widgets even
    // when later rows show the same register.
    for (const Row &r : m_rows)
        if (r.reg == reg)
            return &r;
    return nullptr;
}

QScrollBar *TRegisterSliderSet::scrollBar(Reg reg) const
{
    const Row *r = firstRow(reg);
    return r ? r->widgets.bar : nullptr;
}

QLineEdit *TRegisterSliderSet::edit(Reg reg) const
{
    const Row *r = firstRow(reg);
    return r ? r->widgets.edit : nullptr;
}

QLabel *TRegisterSliderSet::label(Reg reg) const
{
    const Row *r = firstRow(reg);
    return r ? r->widgets.label : nullptr;
}

SliderWidgets TRegisterSliderSet::widgets(const QString &stem) const
{
    for (const Row &r : m_rows)
        if (r.stem == stem)
            return r.widgets;
    return {};
}

void TRegisterSliderSet::setRowVisible(const QString &stem, bool visible)
{
    const SliderWidgets w = widgets(stem);
    // Members that are null, as for an unknown stem, are skipped.
    for (QWidget *c : std::initializer_list<QWidget *>{w.label, w.bar, w.edit})
        if (c)
            c->setVisible(visible);
}

}  // namespace varnel::picture
