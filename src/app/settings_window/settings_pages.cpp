/*
 * Builds the tabbed settings page set, with the output reference group on its Output page.
 * TReferenceDisplay ties the "Frame freq:" list to REFREQM through a TRegisterChoice and shows the
 * REFSTAM reference as text. Its red warning gets its text from refresh(), while tick() toggles
 * its visibility as long as the two registers differ. buildSettingsPages creates the pages and
 * returns the widgets callers need later. installSettingsPages then hands the tab widget to a
 * TGestionSlide in the Settings window.
 */
#include "app/settings_window/settings_pages.h"

#include "picture/controls/gestion_slide.h"
#include "app/inputs/inputs_settings_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace varnel::app {

TReferenceDisplay::TReferenceDisplay(TVRK_610_d &driver, QWidget *page) : QObject(page), m_driver(driver)
{
    auto *group = new QGroupBox(QStringLiteral("Reference"), page);
    group->setObjectName(QStringLiteral("groupReference"));
    auto *grid = new QGridLayout(group);
    auto *caption = new QLabel(QStringLiteral("Frame freq:"), group);
    caption->setObjectName(QStringLiteral("labelFrameFreq"));
    m_list = new picture::TSmallCombo(group);
    m_list->setObjectName(QStringLiteral("Combo_Reference"));
    m_list->setAccessibleName(QStringLiteral("Frame freq"));
    caption->setBuddy(m_list);
    QStringList items;
    // Item i is the caption of reference value i, so the list index equals the register value.
    for (int v = 0; v < kReferenceCount; ++v) {
        const std::string_view s = referenceCaption(v);
        items << QString::fromLatin1(s.data(), qsizetype(s.size()));
    }
    m_list->setItems(items);
    // "Error" is shown when the device reports it, never offered.
    m_list->setItemVisible(kReferenceError, false);
    m_list->setItemEnabled(kReferenceError, false);
    m_list->setItemIndex(0);
    m_choice = new picture::TRegisterChoice(driver, Reg::REFREQM, m_list, this);
    m_text = new QLabel(group);
    m_text->setObjectName(QStringLiteral("labelReference"));
    m_warning = new QLabel(group);
    m_warning->setObjectName(QStringLiteral("labelReferenceWarning"));
    QPalette pal = m_warning->palette();
    pal.setColor(QPalette::WindowText, QColor(210, 0, 0));
    m_warning->setPalette(pal);
    m_warning->setWordWrap(true);
    m_warning->hide();
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_list, 0, 1);
    grid->addWidget(m_text, 1, 0, 1, 2);
    grid->addWidget(m_warning, 2, 0, 1, 2);
    // The group is added only when the page's layout is a QVBoxLayout, which addPage always gives.
    if (auto *layout = qobject_cast<QVBoxLayout *>(page->layout()))
        layout->addWidget(group);
}

QString TReferenceDisplay::referenceName(int value) const
{
    // Values 1 to 8 name inputs and use the operator's names once inputName is set. Other values,
    // and 1 to 8 before inputName is set, use the fixed caption.
    if (value >= 1 && value <= 8 && inputName)
        return inputName(value);
    const std::string_view s = referenceCaption(value);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

void TReferenceDisplay::refresh()
{
    m_choice->refresh();
    const std::uint32_t wanted = m_driver.REFREQM();
    const std::uint32_t actual = m_driver.REFSTAM();
    m_text->setText(referenceName(int(actual)));
    // When wanted and actual agree, the warning is hidden at once. When they differ, only its text
    // changes here, naming the wanted reference; tick() makes it appear.
    if (wanted == actual) {
        m_warning->hide();
    } else {
        m_warning->setText(QStringLiteral("No signal or incompatible signal") + QStringLiteral(" on ") +
                           referenceName(int(wanted)));
    }
}

void TReferenceDisplay::tick()
{
    // Flipping the hidden state on each call makes the warning blink: hidden at one tick, shown at
    // the next. Once the values agree, tick leaves it alone and refresh hides it.
    if (m_driver.REFREQM() != m_driver.REFSTAM())
        m_warning->setVisible(m_warning->isHidden());
}

void TReferenceDisplay::setInputs(int inputs, bool anyEffect)
{
    // Entry k is shown only when the model has at least k inputs: with 4 inputs, entries 5 to 8
    // are hidden.
    for (int k = 1; k <= 8; ++k)
        m_list->setItemVisible(k, k <= inputs);
    m_list->setItemVisible(10, inputs >= 8);  // "Seamless Computer 8"
    m_list->setItemVisible(9, anyEffect);     // "Seamless Computer 1"
}

namespace {

// Every page made here gets a QVBoxLayout, which TReferenceDisplay and the Output page's stretch
// rely on.
QWidget *addPage(QTabWidget *pages, const QString &caption, const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    new QVBoxLayout(page);
    pages->addTab(page, caption);
    return page;
}

// A bold, boxed, centred label that fills its background, so it covers what lies under it when
// shown; it starts hidden.
QLabel *notAvailablePanel(QWidget *host, const char *name)
{
    auto *l = new QLabel(host);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->hide();
    return l;
}

}  // namespace

SettingsPages buildSettingsPages(TVRK_610_d &driver, const TChannelCache &cache, QWidget *owner)
{
    SettingsPages s;
    // The tab widget itself stays hidden here; installSettingsPages gives it to a TGestionSlide.
    s.pages = new QTabWidget(owner);
    s.pages->setObjectName(QStringLiteral("PageControl_Settings"));
    s.pages->hide();
    // The inputs page is made without a parent; addTab reparents it to the tab widget.
    s.inputs = new TInputsSettingsPage(driver, cache);
    s.pages->addTab(s.inputs, QStringLiteral("Inputs Settings"));

    QWidget *output = addPage(s.pages, QStringLiteral("Output"), "TabSheet_Output");
    s.reference = new TReferenceDisplay(driver, output);
    // The stretch below the reference group keeps the group at the top of the Output page.
    qobject_cast<QVBoxLayout *>(output->layout())->addStretch(1);

    QWidget *image = addPage(s.pages, QStringLiteral("Image"), "TabSheet_Image");
    auto *outputs = new QTabWidget(image);
    outputs->setObjectName(QStringLiteral("PageControl_Image"));
    const char *const tabNames[2] = {"TabSheet_ImageMain", "TabSheet_ImagePreview"};
    const char *const panelNames[2] = {"panelNotAvailableMain", "panelNotAvailablePreview"};
    // Index 0 is the Main sub-tab and 1 the Preview sub-tab. Each has its not-available panel at
    // the top, stored in notAvailable at the same index.
    for (int i = 0; i < 2; ++i) {
        auto *tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(tabNames[i]));
        auto *l = new QVBoxLayout(tab);
        s.notAvailable[std::size_t(i)] = notAvailablePanel(tab, panelNames[i]);
        l->addWidget(s.notAvailable[std::size_t(i)]);
        l->addStretch(1);
        outputs->addTab(tab, i == 0 ? QStringLiteral("Main") : QStringLiteral("Preview"));
    }
    image->layout()->addWidget(outputs);

    // The doubled ampersand shows as one literal "&" in the tab caption.
    addPage(s.pages, QStringLiteral("Logo && Frame"), "TabSheet_LogoFrame");
    addPage(s.pages, QStringLiteral("Audio"), "TabSheet_Audio");
    addPage(s.pages, QStringLiteral("Transition"), "TabSheet_Transition");
    return s;
}

// The window gets the fixed 894 by 397 size, and the slide covers it wholly from 0,0.
picture::TGestionSlide *installSettingsPages(QWidget *settingsWindow, QTabWidget *pages)
{
    settingsWindow->setWindowFlag(Qt::Tool, true);
    settingsWindow->setWindowTitle(QStringLiteral("Settings"));
    settingsWindow->setFixedSize(894, 397);
    auto *slide = new picture::TGestionSlide(settingsWindow);
    slide->setObjectName(QStringLiteral("GestionSlide_Settings"));
    slide->setGeometry(0, 0, 894, 397);
    slide->setupAsSettingsPages(pages);
    return slide;
}

}  // namespace varnel::app
