/*
 * Builds the EDID DVI dialog: combo boxes for preferred format and frame rate, plus Apply and
 * Cancel. Picking an item writes EDIDFMT or EDIDRATE to the device at once and marks m_snapshot as
 * changed. openWithSnapshot records the device's values first; Cancel, Escape or closing sends
 * them back through cancel only if a choice was sent. Device reports move the selections and, for
 * a format, enable only the rates picture::rateAllowed accepts for it.
 */
#include "app/system/edid_dvi.h"

#include "core/output/output_tables.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace varnel::app {

namespace {

QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Works only while the box keeps the default QStandardItemModel; with another model, or an index
// past the end, nothing changes.
void setItemEnabled(QComboBox *box, int index, bool enabled)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        if (QStandardItem *item = model->item(index))
            item->setEnabled(enabled);
}

}  // namespace

TForm_EDIDDVI::TForm_EDIDDVI(RoomContext &context, const RoomRow &row)
    : QDialog(context.host.ownerWindow()), Room(context)
{
    setObjectName(QString::fromLatin1(row.className));
    setWindowTitle(QString::fromUtf8(row.caption));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Prefered Format"), this);
    group->setObjectName(QStringLiteral("GroupBox_PreferedFormat"));
    auto *form = new QFormLayout(group);
    m_format = new QComboBox(group);
    m_format->setObjectName(QStringLiteral("ComboBox_EDIDFormat"));
    m_format->setAccessibleName(QStringLiteral("Format"));
    m_rate = new QComboBox(group);
    m_rate->setObjectName(QStringLiteral("ComboBox_EDIDRate"));
    m_rate->setAccessibleName(QStringLiteral("Frame Freq."));
    const std::uint32_t formatMax = std::uint32_t(registerInfo(Reg::EDIDFMT).maximum);
    // Items follow table order, so an item index maps straight to kOutputFormats.
    for (int i = 0; i < picture::kOutputFormatCount; ++i) {
        m_format->addItem(text(picture::kOutputFormats[std::size_t(i)].caption));
        // The device's EDID knows fewer formats than its outputs.
        setItemEnabled(m_format, i, picture::kOutputFormats[std::size_t(i)].value <= formatMax);
    }
    for (std::string_view r : picture::kOutputRates)
        m_rate->addItem(text(r));
    m_format->setCurrentIndex(0);
    m_rate->setCurrentIndex(0);
    auto *formatLabel = new QLabel(QStringLiteral("Format"), group);
    formatLabel->setObjectName(QStringLiteral("Label_EDIDFormat"));
    auto *rateLabel = new QLabel(QStringLiteral("Frame Freq."), group);
    rateLabel->setObjectName(QStringLiteral("Label_EDIDRate"));
    form->addRow(formatLabel, m_format);
    form->addRow(rateLabel, m_rate);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    auto *apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("Button_EDIDApply"));
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("Button_EDIDCancel"));
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // activated fires only on the operator's choice, not on the setCurrentIndex calls made for
    // device reports, so those never echo a value back or mark the snapshot.
    connect(m_format, &QComboBox::activated, this, [this](int item) {
        if (item < 0 || item >= picture::kOutputFormatCount)
            return;
        driver().setEDIDFMT(picture::kOutputFormats[std::size_t(item)].value);
        m_snapshot.choiceSent();
    });
    connect(m_rate, &QComboBox::activated, this, [this](int item) {
        if (item < 0)
            return;
        // The rate is sent as its item index, the same index EDIDRATE reports select.
        driver().setEDIDRATE(std::uint32_t(item));
        m_snapshot.choiceSent();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        // Hides without calling cancel, so the sent choice stays on the device.
        driver().setEDIDSTORE(1);
        hide();
    });
    connect(cancelButton, &QPushButton::clicked, this, &TForm_EDIDDVI::reject);

    using W = TForm_EDIDDVI;
    static constexpr std::array kBindings{
        bindingOf(Reg::EDIDFMT, &W::VRK_610_d1EDIDFMTchange),
        bindingOf(Reg::EDIDRATE, &W::VRK_610_d1EDIDRATEchange),
    };
    bind(this, kBindings);
}

void TForm_EDIDDVI::openWithSnapshot()
{
    m_snapshot.open(driver().EDIDFMT(), driver().EDIDRATE());
    show();
    raise();
    activateWindow();
}

void TForm_EDIDDVI::cancel()
{
    if (const auto back = m_snapshot.cancel()) {
        driver().setEDIDFMT(back->first);
        driver().setEDIDRATE(back->second);
    }
}

void TForm_EDIDDVI::reject()
{
    // QDialog also routes the Escape key here.
    cancel();
    hide();
}

void TForm_EDIDDVI::closeEvent(QCloseEvent *event)
{
    // A title-bar close does not pass through reject, so the restore is repeated here.
    cancel();
    event->accept();
}

void TForm_EDIDDVI::VRK_610_d1EDIDFMTchange(TVRK_610_d &, int)
{
    if (shell().notConnected)
        return;
    const std::uint32_t format = driver().EDIDFMT();
    // A format with no matching item leaves the selection, but the rates are still re-enabled for
    // it.
    if (const std::optional<int> item = picture::outputFormatItem(format))
        m_format->setCurrentIndex(*item);
    for (int rate = 0; rate < picture::kOutputRateCount; ++rate)
        setItemEnabled(m_rate, rate, picture::rateAllowed(rate, format));
}

void TForm_EDIDDVI::VRK_610_d1EDIDRATEchange(TVRK_610_d &, int)
{
    if (shell().notConnected)
        return;
    const std::uint32_t rate = driver().EDIDRATE();
    // A rate outside the list leaves the current selection.
    if (rate < std::uint32_t(picture::kOutputRateCount))
        m_rate->setCurrentIndex(int(rate));
}

}  // namespace varnel::app
