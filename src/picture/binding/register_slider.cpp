/*
 * Ties device registers to scrollbars and line edits. TRegisterSlider shows one register in any
 * number of views; operator actions go through send(), which writes at once or through a pacing
 * buffer, and the register's report, via refresh(), redraws every view with signals blocked.
 * TSlotSlider keeps one bar and edit for a field of an effect slot, handing each operator value to
 * storeInSlot and writing it only when maySend allows. TRegisterSliderSet creates a label, bar and
 * edit per table row in a grid, keeps them index-aligned with their sliders and looks both up by
 * register.
 */
#include "picture/binding/register_slider.h"

#include "app/room/qt_subscriptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <stdexcept>

namespace varnel::picture {

namespace {

void setDeviceRange(QScrollBar *bar, Reg reg)
{
    const RegisterInfo &info = registerInfo(reg);
    bar->setRange(info.minimum, info.maximum);
    bar->setSingleStep(1);
    // A sixteenth of the span per page, at least 1: range 0..255 gives 15, range 0..10 gives 0 and
    // so 1.
    bar->setPageStep(std::max(1, (info.maximum - info.minimum) / 16));
    // These bars set a value: Right, Up and the wheel turned up increase it, as
    // on a slider (a scrollbar's defaults invert the keys and the wheel).
    bar->setInvertedControls(false);
}

}  // namespace

// --- TRegisterSlider ------------------------------------------------------------

TRegisterSlider::TRegisterSlider(NotificationHub &hub, app::MessagePrompter &prompter, RegisterSliderRow row,
                                 QObject *parent)
    : QObject(parent), m_hub(hub), m_prompter(prompter), m_driver(hub.driver()), m_row(std::move(row))
{
    setObjectName(QStringLiteral("RegisterSlider_%1").arg(QLatin1String(m_row.name)));
    if (m_row.paced)
        m_buffer = std::make_unique<TTamponVar>();
}

void TRegisterSlider::setBufferClock(TTamponVar::Clock clock)
{
    if (m_row.paced)
        m_buffer = std::make_unique<TTamponVar>(std::move(clock));
}

void TRegisterSlider::addView(QScrollBar *bar, QLineEdit *edit)
{
    // The index is taken before the push so the lambdas find this view by position; m_views is
    // only appended to here, so positions stay valid.
    const std::size_t i = m_views.size();
    m_views.push_back(View{bar, edit, 0});
    if (bar) {
        setDeviceRange(bar, m_row.reg);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, i](int action) { onAction(i, action); });
        connect(bar, &QAbstractSlider::sliderPressed, this, [this, i] { onPressed(i); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, i] { onReleased(i); });
    }
    if (edit)
        connect(edit, &QLineEdit::returnPressed, this, [this, i] { onEnter(i); });
}

void TRegisterSlider::attach()
{
    app::follow(m_hub, this, m_row.reg, [this] { refresh(); });
    if (m_row.paced)
        app::follow(m_hub, this, Event::OnConnected, [this] { linkStateChanged(); });
}

QString TRegisterSlider::displayText(std::uint32_t value) const
{
    if (m_row.conversion) {
        try {
            return QString::fromStdString(m_row.conversion->PositionDriver(int(value)));
        } catch (const std::overflow_error &) {
            return QStringLiteral("0");
        }
    }
    return QString::number(value);
}

void TRegisterSlider::refresh()
{
    const std::uint32_t value = m_driver.ReadVar(m_row.reg);
    const QString text = displayText(value);
    for (View &v : m_views) {
        if (v.edit) {
            const QSignalBlocker block(v.edit);
            v.edit->setText(text);
        }
        // A bar whose drag flag is up is not moved under the operator's thumb; its edit still
        // shows the device value.
        if (v.bar && v.tag == 0) {
            const QSignalBlocker block(v.bar);
            v.bar->setValue(int(value));
        }
    }
    // Each report pulls the buffer's next value, so paced writes go out one per device answer.
    if (m_buffer && !m_buffer->Vide())
        write(std::uint32_t(m_buffer->ExtraitReadOnly()));
}

void TRegisterSlider::linkStateChanged()
{
    // Runs on each OnConnected notification; answers still awaited will not come, so the buffer is
    // released rather than left waiting.
    if (m_buffer)
        m_buffer->Release();
}

void TRegisterSlider::write(std::uint32_t value)
{
    if (m_row.beforeWrite)
        m_row.beforeWrite(m_driver);
    m_driver.WriteVar(m_row.reg, value);
}

void TRegisterSlider::send(std::uint32_t value)
{
    if (!m_buffer) {
        write(value);
        return;
    }
    // Only an empty buffer writes at once; the value is added in either case, and later values
    // leave through refresh.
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
    v.tag = drag ? 1 : 0;
    // sliderPosition already holds where the action leads, while the bar's value may not yet.
    send(std::uint32_t(v.bar->sliderPosition()));
}

void TRegisterSlider::onPressed(std::size_t view)
{
    m_views[view].tag = 1;
}

void TRegisterSlider::onReleased(std::size_t view)
{
    View &v = m_views[view];
    v.tag = 0;
    // Sent even when equal to the last drag position, so the release always ends with a write.
    send(std::uint32_t(v.bar->sliderPosition()));  // the end of the scroll: final position
}

void TRegisterSlider::onEnter(std::size_t view)
{
    QLineEdit *edit = m_views[view].edit;
    int entry = 0;
    if (!parseDecimalInteger(edit->text(), entry)) {
        m_prompter.tell(notAnIntegerMessage(edit->text()), app::MessagePrompter::Kind::Error);
        return;
    }
    // With a conversion the accepted range is in displayed units; otherwise entryMin..entryMax,
    // e.g. 0..255 refuses 300.
    const int lo = m_row.conversion ? m_row.conversion->ValMinAffichage() : m_row.entryMin;
    const int hi = m_row.conversion ? m_row.conversion->ValMaxAffichage() : m_row.entryMax;
    const std::uint32_t current = m_driver.ReadVar(m_row.reg);
    if (entry < lo || entry > hi) {
        // Sending the device's own value makes the register report again, which redraws the edit
        // over the refused text.
        send(current);  // refused: the device's answer restores the display
        return;
    }
    int value = entry;
    if (m_row.conversion) {
        try {
            value = m_row.conversion->PositionAffichage(entry);
        } catch (const std::overflow_error &) {
            send(current);
            return;
        }
    }
    // A negative position from the conversion is refused like an out-of-range entry.
    if (value < 0) {
        send(current);
        return;
    }
    send(std::uint32_t(value));
}

// --- TSlotSlider ----------------------------------------------------------------

TSlotSlider::TSlotSlider(NotificationHub &hub, app::MessagePrompter &prompter, SlotSliderRow row, QScrollBar *bar,
                         QLineEdit *edit, QObject *parent)
    : QObject(parent), m_hub(hub), m_prompter(prompter), m_driver(hub.driver()), m_row(std::move(row)), m_bar(bar), m_edit(edit)
{
    setObjectName(QStringLiteral("SlotSlider_%1").arg(QLatin1String(m_row.name)));
    setDeviceRange(bar, m_row.reg);
    // valueChanged also fires on programmatic setValue, so showValue and refresh keep the edit in
    // step without sending.
    connect(bar, &QAbstractSlider::valueChanged, this, [this](int v) {
        if (m_edit)
            m_edit->setText(QString::number(v));
    });
    // actionTriggered comes only from operator actions, never from setValue, so only these reach
    // userValue and the device.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this](int) { userValue(m_bar->sliderPosition()); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { onEnter(); });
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
    const int value = int(m_driver.ReadVar(m_row.reg));
    if (storeInSlot)
        storeInSlot(value);
    if (m_row.followsDevice)
        m_bar->setValue(value);
}

void TSlotSlider::userValue(int value)
{
    if (storeInSlot)
        storeInSlot(value);
    // The slot is updated even when the value may not be sent now.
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
    // setValue emits no actionTriggered, so userValue is called explicitly below.
    m_bar->setValue(entry);  // clamped to the register's range; the edit follows
    // Rewrites the edit even when the bar did not move: range 0..255 and entry " 300" show 255,
    // and " 42" over a bar at 42 shows "42".
    m_edit->setText(QString::number(m_bar->value()));
    userValue(m_bar->value());
}

// --- TRegisterSliderSet ---------------------------------------------------------

TRegisterSliderSet::TRegisterSliderSet(NotificationHub &hub, app::MessagePrompter &prompter, QObject *parent)
    : QObject(parent), m_hub(hub), m_prompter(prompter)
{
}

void TRegisterSliderSet::build(const std::vector<RegisterSliderRow> &rows, QGridLayout *grid, int firstRow)
{
    // Widgets are created as children of the widget the grid is set on.
    QWidget *host = grid->parentWidget();
    int r = firstRow;
    for (const RegisterSliderRow &row : rows) {
        const QString stem = QLatin1String(row.name);
        auto *label = new QLabel(row.caption, host);
        label->setObjectName(QStringLiteral("Label_%1").arg(stem));
        auto *bar = new QScrollBar(Qt::Horizontal, host);
        bar->setObjectName(QStringLiteral("ScrollBar_%1").arg(stem));
        bar->setAccessibleName(row.caption);
        bar->setMinimumWidth(120);
        auto *edit = new QLineEdit(host);
        edit->setObjectName(QStringLiteral("Edit_%1").arg(stem));
        edit->setAccessibleName(QStringLiteral("%1 value").arg(row.caption));
        // Wide enough for "-0000" plus 12 pixels of frame and margin.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 12);
        edit->setAlignment(Qt::AlignRight);
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(bar, r, 1);
        grid->addWidget(edit, r, 2);
        ++r;

        auto *slider = new TRegisterSlider(m_hub, m_prompter, row, this);
        slider->addView(bar, edit);
        slider->attach();
        m_sliders.push_back(slider);
        // m_widgets stays index-aligned with m_sliders; the lookups below pair entry i of one with
        // entry i of the other.
        m_widgets.push_back({label, bar, edit});
    }
}

void TRegisterSliderSet::addView(Reg reg, QScrollBar *bar, QLineEdit *edit)
{
    // A register never built is ignored; the extra bar and edit are not added to m_widgets, so
    // scrollBar and edit still return the built ones.
    if (TRegisterSlider *s = slider(reg))
        s->addView(bar, edit);
}

TRegisterSlider *TRegisterSliderSet::slider(Reg reg) const
{
    // If a table lists a register twice, the first slider built for it is returned.
    for (TRegisterSlider *s : m_sliders)
        if (s->row().reg == reg)
            return s;
    return nullptr;
}

QScrollBar *TRegisterSliderSet::scrollBar(Reg reg) const
{
    for (std::size_t i = 0; i < m_sliders.size(); ++i)
        if (m_sliders[i]->row().reg == reg)
            return m_widgets[i].bar;
    return nullptr;
}

QLineEdit *TRegisterSliderSet::edit(Reg reg) const
{
    for (std::size_t i = 0; i < m_sliders.size(); ++i)
        if (m_sliders[i]->row().reg == reg)
            return m_widgets[i].edit;
    return nullptr;
}

QLabel *TRegisterSliderSet::label(Reg reg) const
{
    for (std::size_t i = 0; i < m_sliders.size(); ++i)
        if (m_sliders[i]->row().reg == reg)
            return m_widgets[i].label;
    return nullptr;
}

}  // namespace varnel::picture
