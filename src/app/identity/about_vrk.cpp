/*
 * Builds the About window and keeps its labels in step with the driver's identity registers. Each
 * bound register change rewrites one label. The checksum registers go through setChecksum with
 * their prefix, OPT also updates the LAN entry, and VERUPD, MUXIN, ERROR and DOLLARS set their own
 * labels. The Advanced button shows or hides the checksum and status groups together. The software
 * version is filled at initialise() and again on each show, and a VERV report asks updateAdvice
 * whether to emit updateAdvised.
 */
#include "app/identity/about_vrk.h"

#include "app/identity/model_picture.h"
#include "core/identity/version_texts.h"
#include "widgets/controls/named_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace varnel::app {

namespace {

// Label prefixes of the checksums, and their texts before the device reports.
constexpr const char *kChecksumPrefix[] = {"I1 = ", "I2 = ", "I3 = ", "I4 = ", "K  = ", "A  = ",
                                           "B  = ", "C  = ", "D  = ", "O  = ", "R  = "};
// Like the prefixes, these names are indexed by the Checksum enum. Both tables must therefore keep
// the order I1, I2, I3, I4, K, A, B, C, D, O, R and hold ChecksumCount entries.
constexpr const char *kChecksumName[] = {"labelI1", "labelI2", "labelI3", "labelI4", "labelK", "labelA",
                                         "labelB",  "labelC",  "labelD",  "labelO",  "labelR"};
const QString kAdvancedShow = QStringLiteral("Advanced >>");
const QString kAdvancedHide = QStringLiteral("<< Advanced");
const QString kVersion = QStringLiteral("Version : ");
// Bit 0 of OPT marks the LAN option, and showOptions tests only this bit.
constexpr std::uint32_t kLanOption = 0x1;

}  // namespace

TAbout_VRK::TAbout_VRK(RoomContext &context) : QWidget(context.host.ownerWindow(), Qt::Window), Room(context)
{
    setObjectName(QStringLiteral("TAbout_VRK"));
    setWindowTitle(QStringLiteral("About VarnelSerie remote control"));

    m_image = namedLabel(QString(), "imageModel", this);
    m_image->setAccessibleName(QStringLiteral("Model picture"));
    // The fixed size keeps the layout the same whichever picture is shown.
    m_image->setFixedSize(kModelPictureSize);

    auto *software = new QGroupBox(QStringLiteral("Software"), this);
    software->setObjectName(QStringLiteral("groupSoftware"));
    m_software = namedLabel(QStringLiteral("Version : ?.?.?.?"), "labelSoftwareVersion", software);  // until start-up fills it
    (new QVBoxLayout(software))->addWidget(m_software);

    auto *device = new QGroupBox(QStringLiteral("Device"), this);
    device->setObjectName(QStringLiteral("groupDevice"));
    m_device = namedLabel(QStringLiteral("Version : ?.?"), "labelDeviceVersion", device);
    m_options = new QListWidget(device);
    m_options->setObjectName(QStringLiteral("listOptions"));
    m_options->setAccessibleName(QStringLiteral("Options"));
    m_options->addItem(QStringLiteral("- LAN"));
    // Leaves room for two row heights plus 6 pixels, although only the LAN entry is listed.
    m_options->setFixedHeight(m_options->sizeHintForRow(0) * 2 + 6);
    m_options->setSelectionMode(QAbstractItemView::NoSelection);
    // The list is for display only: it allows no selection and takes no keyboard focus.
    m_options->setFocusPolicy(Qt::NoFocus);
    m_options->horizontalScrollBar()->setObjectName(QStringLiteral("listOptions_hscroll"));
    m_options->verticalScrollBar()->setObjectName(QStringLiteral("listOptions_vscroll"));
    m_lanMarker = namedLabel(QStringLiteral("......ok"), "labelLanMarker", device);
    m_lanMarker->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *deviceLayout = new QGridLayout(device);
    deviceLayout->addWidget(m_device, 0, 0, 1, 2);
    deviceLayout->addWidget(m_options, 1, 0);
    deviceLayout->addWidget(m_lanMarker, 1, 1);
    deviceLayout->setColumnStretch(0, 1);

    m_checksums = new QGroupBox(QStringLiteral("Checksums"), this);
    m_checksums->setObjectName(QStringLiteral("groupChecksums"));
    auto *sums = new QGridLayout(m_checksums);
    // Example: i % 6 and i / 6 place I1..A (i = 0..5) in column 0, rows 0..5, and B..R (i = 6..10)
    // in column 1, rows 0..4. Mux IN and Ex then take rows 5 and 6 of column 1.
    for (int i = 0; i < ChecksumCount; ++i) {
        // simplified() trims and collapses the padding, so "K  = " first shows as "K =" until the
        // device reports.
        const QString initial = QString::fromLatin1(kChecksumPrefix[i]).simplified();
        m_checksumLabels[std::size_t(i)] = namedLabel(initial, kChecksumName[i], m_checksums);
        sums->addWidget(m_checksumLabels[std::size_t(i)], i % 6, i / 6);
    }
    m_muxIn = namedLabel(QStringLiteral("Mux IN = ..."), "labelMuxIn", m_checksums);
    m_errors = namedLabel(QStringLiteral("Ex = ..."), "labelErrors", m_checksums);
    sums->addWidget(m_muxIn, 5, 1);
    sums->addWidget(m_errors, 6, 1);

    m_status = new QGroupBox(QStringLiteral("Status"), this);
    m_status->setObjectName(QStringLiteral("groupStatus"));
    m_deviceType = namedLabel(QStringLiteral("..."), "labelDeviceType", m_status);
    (new QVBoxLayout(m_status))->addWidget(m_deviceType);
    // Both groups start hidden. toggleAdvanced reads only m_checksums and sets both groups, so
    // they show and hide together.
    m_checksums->hide();
    m_status->hide();

    m_advanced = new QPushButton(kAdvancedShow, this);
    m_advanced->setObjectName(QStringLiteral("buttonAdvanced"));
    connect(m_advanced, &QPushButton::clicked, this, &TAbout_VRK::toggleAdvanced);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("buttonOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto *right = new QVBoxLayout;
    right->addWidget(software);
    right->addWidget(device);
    auto *top = new QHBoxLayout;
    top->addWidget(m_image, 0, Qt::AlignTop);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_advanced);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *column = new QVBoxLayout(this);
    // SetFixedSize makes the window follow its contents, so it grows and shrinks as Advanced shows
    // or hides the groups.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(top);
    column->addWidget(m_checksums);
    column->addWidget(m_status);
    // The buttons stay at the foot of the window, whether "Advanced" shows more.
    column->addLayout(buttons);

    // The LAN entry starts from the driver's copy; the "O" label waits for the
    // device like every other checksum label.
    showOptions();
    // Shows picture 1, the starting value of m_picture.
    showPicture(m_picture);

    using A = TAbout_VRK;
    static constexpr std::array kBindings{
        bindingOf(Reg::VERI1, &A::VRK_610_d1VERI1change),
        bindingOf(Reg::VERI2, &A::VRK_610_d1VERI2change),
        bindingOf(Reg::VERI3, &A::VRK_610_d1VERI3change),
        bindingOf(Reg::VERI4, &A::VRK_610_d1VERI4change),
        bindingOf(Reg::VERK, &A::VRK_610_d1VERKchange),
        bindingOf(Reg::VERA, &A::VRK_610_d1VERAchange),
        bindingOf(Reg::VERB, &A::VRK_610_d1VERBchange),
        bindingOf(Reg::VERC, &A::VRK_610_d1VERCchange),
        bindingOf(Reg::VERD, &A::VRK_610_d1VERDchange),
        bindingOf(Reg::REV, &A::VRK_610_d1REVchange),
        bindingOf(Reg::OPT, &A::VRK_610_d1OPTchange),
        bindingOf(Reg::MUXIN, &A::VRK_610_d1MUXINchange),
        bindingOf(Reg::ERROR, &A::VRK_610_d1ERRORchange),
        bindingOf(Reg::DOLLARS, &A::VRK_610_d1DOLLARSchange),
        bindingOf(Reg::VERUPD, &A::VRK_610_d1VERUPDchange),
        bindingOf(Reg::VERV, &A::VRK_610_d1VERVchange),
    };
    bind(this, kBindings);
}

void TAbout_VRK::showEvent(QShowEvent *event)
{
    // The label is refreshed on every show, not only at initialise(), so it reads
    // applicationVersion() each time the window opens.
    refreshSoftwareVersion();
    QWidget::showEvent(event);
}

void TAbout_VRK::refreshSoftwareVersion()
{
    m_software->setText(kVersion + QString::fromStdString(applicationVersion()));
}

void TAbout_VRK::toggleAdvanced()
{
    // The code tests isHidden rather than isVisible, so the toggle still works while the window
    // itself is closed; isVisible would report false for a child of a hidden window.
    const bool show = m_checksums->isHidden();
    m_checksums->setVisible(show);
    m_status->setVisible(show);
    m_advanced->setText(show ? kAdvancedHide : kAdvancedShow);
}

void TAbout_VRK::showPicture(int picture)
{
    m_picture = picture;
    m_image->setPixmap(modelPicture(picture));
}

void TAbout_VRK::setChecksum(Checksum which, std::uint32_t value)
{
    // Indexing by the enum takes the label and its prefix from the same position in their tables.
    m_checksumLabels[std::size_t(which)]->setText(QString::fromStdString(checksumText(kChecksumPrefix[which], value)));
}

void TAbout_VRK::VRK_610_d1VERI1change(TVRK_610_d &, int) { setChecksum(I1, driver().VERI1()); }
void TAbout_VRK::VRK_610_d1VERI2change(TVRK_610_d &, int) { setChecksum(I2, driver().VERI2()); }
void TAbout_VRK::VRK_610_d1VERI3change(TVRK_610_d &, int) { setChecksum(I3, driver().VERI3()); }
void TAbout_VRK::VRK_610_d1VERI4change(TVRK_610_d &, int) { setChecksum(I4, driver().VERI4()); }
void TAbout_VRK::VRK_610_d1VERKchange(TVRK_610_d &, int) { setChecksum(K, driver().VERK()); }
void TAbout_VRK::VRK_610_d1VERAchange(TVRK_610_d &, int) { setChecksum(A, driver().VERA()); }
void TAbout_VRK::VRK_610_d1VERBchange(TVRK_610_d &, int) { setChecksum(B, driver().VERB()); }
void TAbout_VRK::VRK_610_d1VERCchange(TVRK_610_d &, int) { setChecksum(C, driver().VERC()); }
void TAbout_VRK::VRK_610_d1VERDchange(TVRK_610_d &, int) { setChecksum(D, driver().VERD()); }
void TAbout_VRK::VRK_610_d1REVchange(TVRK_610_d &, int) { setChecksum(R, driver().REV()); }

void TAbout_VRK::VRK_610_d1OPTchange(TVRK_610_d &, int)
{
    // OPT appears twice: as the raw O checksum label, and through showOptions as the LAN entry.
    setChecksum(O, driver().OPT());
    showOptions();
}

void TAbout_VRK::showOptions()
{
    const bool lan = (driver().OPT() & kLanOption) != 0;
    QListWidgetItem *item = m_options->item(0);
    // A disabled item is drawn greyed. The "......ok" marker shows only when bit 0 is set; for
    // example, OPT 0x3 enables LAN and OPT 0x2 greys it.
    item->setFlags(lan ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    m_lanMarker->setVisible(lan);
}

void TAbout_VRK::VRK_610_d1MUXINchange(TVRK_610_d &, int)
{
    m_muxIn->setText(QStringLiteral("MuxIN = %1").arg(driver().MUXIN()));
}

void TAbout_VRK::VRK_610_d1ERRORchange(TVRK_610_d &, int)
{
    m_errors->setText(QStringLiteral("Ex = %1").arg(driver().ERROR()));
}

void TAbout_VRK::VRK_610_d1DOLLARSchange(TVRK_610_d &, int)
{
    // DOLLARS is shown as a plain decimal number in the Status group.
    m_deviceType->setText(QString::number(driver().DOLLARS()));
}

void TAbout_VRK::VRK_610_d1VERUPDchange(TVRK_610_d &, int)
{
    m_device->setText(kVersion + QString::fromStdString(deviceVersion(driver().VERUPD())));
}

void TAbout_VRK::VRK_610_d1VERVchange(TVRK_610_d &, int)
{
    // Both DEV and VERV feed the check. A None result emits nothing, so no notice appears unless
    // updateAdvice finds something to report.
    const UpdateAdvice advice = updateAdvice(driver().DEV(), driver().VERV());
    if (advice != UpdateAdvice::None)
        emit updateAdvised(QString::fromStdString(updateNoticeText(advice)));
}

}  // namespace varnel::app
