/*
 * Builds the "Output" settings page and keeps its controls in step with the device registers for
 * format, rate, reference, sync, test pattern and screen type. The constructor builds five groups
 * in two columns, adds the page to the settings page set, and binds each register report to a
 * handler. Format and rate limit each other: each handler enables only the entries of the other
 * list that rateAllowed() accepts. The reference handlers show the reference in force and a
 * warning, which a timer blinks while the wanted reference differs from the one in force.
 * applyModel() hides the references and preview rows that a model lacks.
 */
#include "picture/output/output_page.h"

#include "core/inputs/input_tables.h"
#include "core/model/model_catalogue.h"
#include "widgets/controls/named_label.h"
#include "core/output/output_tables.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {

// Uses the explicit size because a string_view need not end in a null character; the captions are
// read as Latin-1.
QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QGroupBox *makeGroup(const QString &title, const QString &name, QWidget *host)
{
    // The group is parented to `host`, so Qt deletes it along with the page.
    auto *g = new QGroupBox(title, host);
    g->setObjectName(name);
    return g;
}

/// One radio button per caption, named `stem` + value.
template <std::size_t N>
std::array<QRadioButton *, N> makeRadios(const std::array<std::string_view, N> &captions, const QString &stem,
                                         const QString &description, QWidget *host)
{
    // The names carry the index, so with stem "RadioButton_OSYNCM" the buttons are
    // "RadioButton_OSYNCM0", "RadioButton_OSYNCM1" and so on. The index is also the button's place
    // in the array.
    std::array<QRadioButton *, N> radios{};
    for (std::size_t v = 0; v < N; ++v) {
        radios[v] = new QRadioButton(text(captions[v]), host);
        radios[v]->setObjectName(stem + QString::number(v));
        radios[v]->setAccessibleDescription(description);
    }
    return radios;
}

/// One output's choices under its caption ("Main:" or "Preview:"), in a row or
/// a column: "panel<name>M", "label<name>M", "RadioButton_<stem>M0" ...
template <std::size_t N>
QWidget *outputChoices(const std::array<std::string_view, N> &captions, const QString &name, const QString &stem,
                       const QString &what, bool preview, Qt::Orientation orientation, QWidget *host,
                       std::array<QRadioButton *, N> &radios)
{
    // The tag ends every object name, so the main and preview copies of a group get distinct
    // names, for example "panelOutputSyncM" and "panelOutputSyncP".
    const QString tag = preview ? QStringLiteral("P") : QStringLiteral("M");
    auto *panel = new QWidget(host);
    panel->setObjectName(QStringLiteral("panel%1%2").arg(name, tag));
    auto *box = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, panel);
    box->setContentsMargins(0, 0, 0, 0);
    // A row sets its choices 6 pixels apart and a column sets them 2 apart.
    box->setSpacing(orientation == Qt::Horizontal ? 6 : 2);
    box->addWidget(namedLabel(preview ? QStringLiteral("Preview:") : QStringLiteral("Main:"),
                             QStringLiteral("label%1%2").arg(name, tag), panel));
    // Fills the caller's `radios` array, which is how the page keeps the buttons after this
    // returns a panel. The description names the output, for example "Output sync of the main
    // output".
    radios = makeRadios(captions, QStringLiteral("RadioButton_%1%2").arg(stem, tag),
                        what + (preview ? QStringLiteral(" of the preview output") : QStringLiteral(" of the main output")),
                        panel);
    for (QRadioButton *r : radios)
        box->addWidget(r);
    // The trailing stretch packs the caption and choices at the start of the row or column.
    box->addStretch(1);
    return panel;
}

// Keeps the array order, so the button at list position v is the one whose name ends in v.
template <std::size_t N>
QList<QAbstractButton *> buttons(const std::array<QRadioButton *, N> &radios)
{
    return QList<QAbstractButton *>(radios.begin(), radios.end());
}

// Both captions go through withoutAccelerator() before they are shown; applyModel() picks between
// them.
const QString kScreenBoth = QStringLiteral("Main && Preview");
const QString kScreenMain = QStringLiteral("Main");

}  // namespace

TOutputPage::TOutputPage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_Output"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *left = new QVBoxLayout;
    left->addWidget(buildFormatAndRate());
    left->addWidget(buildReference());
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildSync());
    right->addWidget(buildPatterns());
    right->addWidget(buildScreen());
    right->addStretch(1);
    // Equal stretch factors give the two columns the same share of the width.
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));

    using P = TOutputPage;
    // REFREQM goes straight to refreshReference(), because a new wanted reference changes only the
    // reference text and warning. REFSTAM also changes which of the format and rate lists are
    // enabled.
    static constexpr std::array kBindings{
        app::bindingOf(Reg::OFMTM, &P::VRK_610_d1OFMTMchange),
        app::bindingOf(Reg::OFMTP, &P::VRK_610_d1OFMTPchange),
        app::bindingOf(Reg::ORATEM, &P::VRK_610_d1ORATEMchange),
        app::bindingOf(Reg::REFREQM, &P::refreshReference),
        app::bindingOf(Reg::REFSTAM, &P::VRK_610_d1REFSTAMchange),
        app::bindingOf(Reg::OSYNCM, &P::VRK_610_d1OSYNCMchange),
        app::bindingOf(Reg::OSYNCP, &P::VRK_610_d1OSYNCPchange),
        app::bindingOf(Reg::OPATM, &P::VRK_610_d1OPATMchange),
        app::bindingOf(Reg::OPATP, &P::VRK_610_d1OPATPchange),
        app::bindingOf(Reg::OSCREENM, &P::VRK_610_d1OSCREENMchange),
    };
    bind(this, kBindings);
    // The warning blinks while the wanted reference is not in force.
    onTimer(app::TimerStep::ReferenceWarning, [this](const app::TickPhase &) {
        // On each tick while wanted and actual differ, the visibility flips, which makes the
        // warning blink. Once they match, the tick does nothing, and refreshReference() has
        // already hidden the warning.
        if (driver().REFREQM() != driver().REFSTAM())
            m_warning->setVisible(m_warning->isHidden());
    });
}

QWidget *TOutputPage::buildFormatAndRate()
{
    auto *group = new QWidget(this);
    group->setObjectName(QStringLiteral("panelOutputFormat"));
    auto *grid = new QGridLayout(group);
    auto *formatCaption = namedLabel(QStringLiteral("Output format:"), QStringLiteral("labelOutputFormat"), group);
    m_format = new TSmallCombo(group);
    m_format->setObjectName(QStringLiteral("Combo_OutputFormat"));
    m_format->setAccessibleName(QStringLiteral("Output format"));
    // `formats` and `values` are filled in step, so the choice maps list position i to
    // kOutputFormats[i].value. The rate choice below gets no values list.
    QStringList formats;
    std::vector<std::uint32_t> values;
    for (const OutputFormatItem &item : kOutputFormats) {
        formats << text(item.caption);
        values.push_back(item.value);
    }
    m_format->setItems(formats);
    m_format->setMinimumWidth(160);
    m_formatChoice = new TRegisterChoice(context().hub, Reg::OFMTM, m_format, this);
    m_formatChoice->values = values;

    auto *rateCaption = namedLabel(QStringLiteral("Output Rate:"), QStringLiteral("labelOutputRate"), group);
    m_rate = new TSmallCombo(group);
    m_rate->setObjectName(QStringLiteral("Combo_OutputRate"));
    m_rate->setAccessibleName(QStringLiteral("Output Rate"));
    QStringList rates;
    for (std::string_view r : kOutputRates)
        rates << text(r);
    m_rate->setItems(rates);
    m_rateChoice = new TRegisterChoice(context().hub, Reg::ORATEM, m_rate, this);
    formatCaption->setBuddy(m_format);
    rateCaption->setBuddy(m_rate);
    grid->addWidget(formatCaption, 0, 0);
    grid->addWidget(m_format, 0, 1);
    grid->addWidget(rateCaption, 1, 0);
    grid->addWidget(m_rate, 1, 1);
    return group;
}

QWidget *TOutputPage::buildReference()
{
    auto *group = makeGroup(QStringLiteral("Reference"), QStringLiteral("groupReference"), this);
    auto *grid = new QGridLayout(group);
    auto *caption = namedLabel(QStringLiteral("Frame freq:"), QStringLiteral("labelFrameFreq"), group);
    m_list = new TSmallCombo(group);
    m_list->setObjectName(QStringLiteral("Combo_Reference"));
    m_list->setAccessibleName(QStringLiteral("Frame freq"));
    caption->setBuddy(m_list);
    QStringList items;
    // Adds one entry per reference value from 0 to kReferenceCount - 1, so a value's list position
    // equals the value. applyModel() relies on this when it hides entries by number.
    for (int v = 0; v < app::kReferenceCount; ++v)
        items << text(app::referenceCaption(v));
    m_list->setItems(items);
    // "Error" is shown when the device reports it, never offered.
    m_list->setItemVisible(app::kReferenceError, false);
    m_list->setItemEnabled(app::kReferenceError, false);
    // Starts on entry 0 until the choice is refreshed from the device.
    m_list->setItemIndex(0);
    m_choice = new TRegisterChoice(context().hub, Reg::REFREQM, m_list, this);
    m_text = namedLabel(QString(), QStringLiteral("labelReference"), group);
    m_warning = namedLabel(QString(), QStringLiteral("labelReferenceWarning"), group);
    QPalette pal = m_warning->palette();
    pal.setColor(QPalette::WindowText, QColor(210, 0, 0));
    m_warning->setPalette(pal);
    // The warning is hidden at first and wraps, because it holds a whole sentence with the
    // reference name.
    m_warning->setWordWrap(true);
    m_warning->hide();
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_list, 0, 1);
    grid->addWidget(m_text, 1, 0, 1, 2);
    grid->addWidget(m_warning, 2, 0, 1, 2);
    return group;
}

QWidget *TOutputPage::buildSync()
{
    auto *group = makeGroup(QStringLiteral("Output Sync:"), QStringLiteral("groupOutputSync"), this);
    auto *rows = new QVBoxLayout(group);
    // `regs` is indexed by side: 0 is the main output (OSYNCM) and 1 is the preview output
    // (OSYNCP).
    const std::array<Reg, 2> regs{Reg::OSYNCM, Reg::OSYNCP};
    for (std::size_t side = 0; side < 2; ++side) {
        m_syncRows[side] = outputChoices(kOutputSyncs, QStringLiteral("OutputSync"), QStringLiteral("OSYNC"),
                                         QStringLiteral("Output sync"), side == 1, Qt::Horizontal, group, m_sync[side]);
        m_syncGroups[side] = new TRegisterRadioGroup(context().hub, regs[side], buttons(m_sync[side]), this);
        rows->addWidget(m_syncRows[side]);
    }
    return group;
}

QWidget *TOutputPage::buildPatterns()
{
    auto *group = makeGroup(QStringLiteral("Test pattern:"), QStringLiteral("groupTestPattern"), this);
    auto *columns = new QHBoxLayout(group);
    const std::array<Reg, 2> regs{Reg::OPATM, Reg::OPATP};
    for (std::size_t side = 0; side < 2; ++side) {
        m_patternColumns[side] =
            outputChoices(kTestPatterns, QStringLiteral("TestPattern"), QStringLiteral("OPAT"),
                          QStringLiteral("Test pattern"), side == 1, Qt::Vertical, group, m_pattern[side]);
        // The preview output cannot show every pattern: those are covered.
        for (std::size_t v = 0; side == 1 && v < m_pattern[side].size(); ++v)
            m_pattern[side][v]->setEnabled(previewPatternOffered(int(v)));
        m_patternGroups[side] = new TRegisterRadioGroup(context().hub, regs[side], buttons(m_pattern[side]), this);
        columns->addWidget(m_patternColumns[side]);
    }
    return group;
}

QWidget *TOutputPage::buildScreen()
{
    auto *group = makeGroup(QStringLiteral("Type of screen:"), QStringLiteral("groupScreenType"), this);
    auto *line = new QHBoxLayout(group);
    m_screenCaption = namedLabel(withoutAccelerator(kScreenBoth), QStringLiteral("labelScreenType"), group);
    line->addWidget(m_screenCaption);
    // The screen type has a single set of buttons, bound only to OSCREENM.
    m_screen = makeRadios(kScreenTypes, QStringLiteral("RadioButton_OSCREEN"), QStringLiteral("Type of screen"), group);
    for (QRadioButton *r : m_screen)
        line->addWidget(r);
    line->addStretch(1);
    m_screenGroup = new TRegisterRadioGroup(context().hub, Reg::OSCREENM, buttons(m_screen), this);
    return group;
}

QString TOutputPage::referenceName(int value) const
{
    const auto &inputs = shell().settings.names.inputs;
    // Values 1 to 8 index the operator's input names from zero, so value 3 shows inputs[2]. Any
    // other value, including 0 and values above 8, shows the fixed reference caption.
    if (value >= 1 && value <= 8)
        return inputs[std::size_t(value - 1)];
    return text(app::referenceCaption(value));
}

// --- reports ------------------------------------------------------------------------

void TOutputPage::VRK_610_d1OFMTMchange(TVRK_610_d &, int)
{
    // Refreshes the list first, then enables only the rates the new format allows. An OFMTM value
    // with no list position leaves the stored status item and the rate entries unchanged.
    m_formatChoice->refresh();
    const std::uint32_t format = driver().OFMTM();
    if (const std::optional<int> item = outputFormatItem(format)) {
        shell().outputFormatItems[0] = *item;
        for (int rate = 0; rate < kOutputRateCount; ++rate)
            m_rate->setItemEnabled(rate, rateAllowed(rate, format));
    }
}

void TOutputPage::VRK_610_d1OFMTPchange(TVRK_610_d &, int)
{
    // The preview format enables nothing on this page; it only updates the position kept for the
    // status panel.
    if (const std::optional<int> item = outputFormatItem(driver().OFMTP()))
        shell().outputFormatItems[1] = *item;
}

void TOutputPage::VRK_610_d1ORATEMchange(TVRK_610_d &, int)
{
    m_rateChoice->refresh();
    const int rate = int(driver().ORATEM());
    // The mirror of the format handler: each format entry is enabled only if its register value
    // allows the current rate.
    for (int i = 0; i < kOutputFormatCount; ++i)
        m_format->setItemEnabled(i, rateAllowed(rate, kOutputFormats[std::size_t(i)].value));
}

void TOutputPage::VRK_610_d1REFSTAMchange(TVRK_610_d &, int)
{
    // While an input gives the reference, the output follows it: its rate is
    // fixed, and its format too for a seamless reference.
    const std::uint32_t actual = driver().REFSTAM();
    // The rate list is disabled for actual references 1 to 10, and the format list only for 9 and
    // 10. For example, 5 locks the rate but not the format, 9 locks both, and 0 locks neither.
    m_rate->setEnabled(actual < 1 || actual > 10);
    m_format->setEnabled(actual < 9 || actual > 10);
    refreshReference();
}

void TOutputPage::refreshReference()
{
    m_choice->refresh();
    const std::uint32_t wanted = driver().REFREQM();
    const std::uint32_t actual = driver().REFSTAM();
    // The label shows the reference in force, not the one chosen in the list.
    m_text->setText(referenceName(int(actual)));
    // A mismatch only sets the warning text; the blink timer decides whether it is visible. A
    // match hides it right away.
    if (wanted == actual)
        m_warning->hide();
    else
        m_warning->setText(QStringLiteral("No signal or incompatible signal") + QStringLiteral(" on ") +
                           referenceName(int(wanted)));
}

void TOutputPage::VRK_610_d1OSYNCMchange(TVRK_610_d &, int) { m_syncGroups[0]->refresh(); }
void TOutputPage::VRK_610_d1OSYNCPchange(TVRK_610_d &, int) { m_syncGroups[1]->refresh(); }
void TOutputPage::VRK_610_d1OPATMchange(TVRK_610_d &, int) { m_patternGroups[0]->refresh(); }
void TOutputPage::VRK_610_d1OPATPchange(TVRK_610_d &, int) { m_patternGroups[1]->refresh(); }
void TOutputPage::VRK_610_d1OSCREENMchange(TVRK_610_d &, int) { m_screenGroup->refresh(); }

void TOutputPage::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    // An input reference is visible only up to the model's input count: with 4 inputs, entries 1
    // to 4 show and 5 to 8 are hidden.
    for (int k = 1; k <= 8; ++k)
        m_list->setItemVisible(k, k <= f.inputs);
    m_list->setItemVisible(10, f.inputs >= 8);  // "Seamless Computer 8"
    m_list->setItemVisible(9, f.anyEffect());   // "Seamless Computer 1"
    // A single output has no preview sync or test pattern; its screen is the main's.
    m_syncRows[1]->setVisible(f.previewOutput);
    m_patternColumns[1]->setVisible(f.previewOutput);
    m_screenCaption->setText(withoutAccelerator(f.previewOutput ? kScreenBoth : kScreenMain));
}

}  // namespace varnel::picture
