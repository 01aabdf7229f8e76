/*
 * Builds the "Inputs Settings" tab as a grid with one row per input, numbered 1 to kInputs. Each
 * row's check boxes and lists are bound to a channel-indexed register through TRegisterToggle or
 * TRegisterChoice. Before a write, the binding sets PCHAN to the row's input, and it reads its
 * shown value from the channel cache. Device reports reach the six change handlers, which call
 * refresh. refresh uses PCHAN to pick one row, or every row when PCHAN is 0. refreshInput then
 * refreshes the right binding by its index in the row's vectors, and refreshColours greys or
 * colours the row from the cached PENA and PRGBI.
 */
#include "app/inputs/inputs_settings_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <span>

namespace varnel::app {

using picture::TRegisterChoice;
using picture::TRegisterToggle;
using picture::TSmallCombo;

namespace {

// Converts each view as Latin-1 using its explicit size, so the views need not be null-terminated.
// An empty span gives an empty list.
QStringList captions(std::span<const std::string_view> items)
{
    QStringList list;
    for (std::string_view s : items)
        list << QString::fromLatin1(s.data(), qsizetype(s.size()));
    return list;
}

// Changes only the Base role of the editor's palette and keeps the other roles, so the colour
// shows as the edit field's background.
void setBase(TSmallCombo *combo, const QColor &colour)
{
    QPalette pal = combo->editor()->palette();
    pal.setColor(QPalette::Base, colour);
    combo->editor()->setPalette(pal);
}

}  // namespace

// m_cache is a reference to the shell's channel cache, so that cache must outlive the page.
TInputsSettingsPage::TInputsSettingsPage(RoomContext &context)
    : QWidget(nullptr), Room(context), m_cache(context.shell.channels)
{
    setObjectName(QStringLiteral("TabSheet_InputsSettings"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 6, 4, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(6);
    // Each row names its "H. sync load" itself (greyed for unused inputs).
    const char *const headings[] = {"", "Used", "VCR", "Signal Type", "Standard", "", "", "Synchronized"};
    // The eight headings fill grid columns 0 to 7. Columns 1, 2 and 7 sit over the centred check
    // boxes, so they are centred too. Columns 5 and 6 stay empty because each row carries its own
    // caption in column 5.
    for (int column = 0; column < 8; ++column) {
        auto *l = new QLabel(QString::fromLatin1(headings[column]), this);
        l->setObjectName(QStringLiteral("labelHeading%1").arg(column));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        grid->addWidget(l, 0, column, (column >= 1 && column <= 2) || column == 7 ? Qt::AlignHCenter : Qt::Alignment{});
    }

    const QStringList signalTypes = captions(kSignalTypes);
    const QStringList standards = captions(kStandards);
    // The row index equals the input number and the grid row, since row 0 holds the headings.
    // m_rows has kInputs + 1 entries, and entry 0 is never filled.
    for (int k = 1; k <= kInputs; ++k) {
        Row &r = m_rows[std::size_t(k)];
        const QString input = QStringLiteral("input %1").arg(k);
        // Runs before every write from this row's controls. For example, ticking VCR on row 3
        // first sets PCHAN to 3 and then writes PPROC, so the device applies it to input 3.
        auto channelFirst = [k](TVRK_610_d &d) { d.setPCHAN(std::uint32_t(k)); };

        r.name = new QLabel(QStringLiteral("Input %1").arg(k), this);
        r.name->setObjectName(QStringLiteral("labelInput%1").arg(k));

        // Each call makes a check box named stem plus k (for example "CheckBox_Used3") and appends
        // its binding to r.toggles. The order of calls therefore fixes the vector index.
        auto toggle = [&](QCheckBox *&box, const char *stem, const QString &caption, Reg reg) {
            box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(k));
            box->setAccessibleName(caption + QLatin1Char(' ') + input);
            box->setToolTip(caption);
            auto *t = new TRegisterToggle(context.hub, reg, box, this);
            t->beforeWrite = channelFirst;
            // The shown value comes from the cache for this register and input, so a refresh
            // repaints the control without asking the device.
            t->valueSource = [this, reg, k] { return m_cache.value(reg, k); };
            r.toggles.push_back(t);
        };
        auto choice = [&](TSmallCombo *&combo, const char *stem, const QString &caption, Reg reg,
                          const QStringList &items) {
            combo = new TSmallCombo(this);
            combo->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(k));
            combo->setAccessibleName(caption + QLatin1Char(' ') + input);
            combo->setItems(items);
            // Item 0 is shown until the first report or refresh replaces it.
            combo->setItemIndex(0);
            auto *c = new TRegisterChoice(context.hub, reg, combo, this);
            c->beforeWrite = channelFirst;
            c->valueSource = [this, reg, k] { return m_cache.value(reg, k); };
            r.choices.push_back(c);
        };
        // These calls fix the indices refreshInput relies on. For toggles: 0 is Used (PENA), 1 is
        // VCR (PPROC) and 2 is Synchronized (PVISC). For choices: 0 is signal type (PRGBI), 1 is
        // standard (PISTD) and 2 is load (PLOAD). Reordering the calls would make reports refresh
        // the wrong control.
        toggle(r.used, "CheckBox_Used", QStringLiteral("Used"), Reg::PENA);
        toggle(r.vcr, "CheckBox_VCR", QStringLiteral("VCR"), Reg::PPROC);
        choice(r.signalType, "Combo_SignalType", QStringLiteral("Signal Type"), Reg::PRGBI, signalTypes);
        choice(r.standard, "Combo_Standard", QStringLiteral("Standard"), Reg::PISTD, standards);
        r.loadCaption = new QLabel(QStringLiteral("H. sync load"), this);
        r.loadCaption->setObjectName(QStringLiteral("labelSyncLoad%1").arg(k));
        choice(r.load, "Combo_SyncLoad", QStringLiteral("H. sync load"), Reg::PLOAD,
               {QStringLiteral("Hi-Z"), QStringLiteral("75 Ohms")});
        r.load->setFixedWidth(76);
        r.signalType->setFixedWidth(160);
        r.standard->setFixedWidth(170);
        toggle(r.synchronized, "CheckBox_Synchronized", QStringLiteral("Synchronized"), Reg::PVISC);
        // "Computer DVI" exists on input 1 only.
        if (k != 1)
            r.signalType->setItemEnabled(kSignalTypeDvi, false);

        grid->addWidget(r.name, k, 0);
        grid->addWidget(r.used, k, 1, Qt::AlignHCenter);
        grid->addWidget(r.vcr, k, 2, Qt::AlignHCenter);
        grid->addWidget(r.signalType, k, 3);
        grid->addWidget(r.standard, k, 4);
        grid->addWidget(r.loadCaption, k, 5);
        grid->addWidget(r.load, k, 6);
        grid->addWidget(r.synchronized, k, 7, Qt::AlignHCenter);
        // Colours each row from the cache at once, so the used or unused look is right before any
        // report arrives.
        refreshColours(k);
    }
    // The device sets the inputs up by itself (the tool bar has the same command).
    auto *autoSettings = new QPushButton(QStringLiteral("&Auto-settings"), this);
    autoSettings->setObjectName(QStringLiteral("Button_AutoSettings"));
    // Writes AUTOSET as 1 straight to the driver, with no PCHAN write before it.
    connect(autoSettings, &QPushButton::clicked, this, [this] { driver().setAUTOSET(1); });
    // The button spans columns 0 and 1 on the row after the last input. Stretching that row and
    // column 8 keeps the grid packed to the top left when the page is larger.
    grid->addWidget(autoSettings, kInputs + 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowStretch(kInputs + 1, 1);
    grid->setColumnStretch(8, 1);
    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));

    using P = TInputsSettingsPage;
    // Maps each of the six channel-indexed registers to its handler. bind registers the table so
    // reports of these registers reach this page.
    static constexpr std::array kBindings{
        bindingOf(Reg::PENA, &P::VRK_610_d1PENAchange),
        bindingOf(Reg::PLOAD, &P::VRK_610_d1PLOADchange),
        bindingOf(Reg::PRGBI, &P::VRK_610_d1PRGBIchange),
        bindingOf(Reg::PISTD, &P::VRK_610_d1PISTDchange),
        bindingOf(Reg::PPROC, &P::VRK_610_d1PPROCchange),
        bindingOf(Reg::PVISC, &P::VRK_610_d1PVISCchange),
    };
    bind(this, kBindings);
}

// The handlers ignore the sender and the number. Each one only names its register, and refresh
// finds the input from PCHAN.
void TInputsSettingsPage::VRK_610_d1PENAchange(TVRK_610_d &, int) { refresh(Reg::PENA); }
void TInputsSettingsPage::VRK_610_d1PLOADchange(TVRK_610_d &, int) { refresh(Reg::PLOAD); }
void TInputsSettingsPage::VRK_610_d1PRGBIchange(TVRK_610_d &, int) { refresh(Reg::PRGBI); }
void TInputsSettingsPage::VRK_610_d1PISTDchange(TVRK_610_d &, int) { refresh(Reg::PISTD); }
void TInputsSettingsPage::VRK_610_d1PPROCchange(TVRK_610_d &, int) { refresh(Reg::PPROC); }
void TInputsSettingsPage::VRK_610_d1PVISCchange(TVRK_610_d &, int) { refresh(Reg::PVISC); }

void TInputsSettingsPage::applyModel(int model)
{
    const ModelFeatures &features = modelFeatures(model);
    for (int k = 1; k <= kInputs; ++k) {
        const Row &r = m_rows[std::size_t(k)];
        // A model with 4 inputs, for example, hides every widget of rows 5 to 8, captions
        // included.
        const bool shown = k <= features.inputs;
        for (QWidget *w : std::initializer_list<QWidget *>{r.name, r.used, r.vcr, r.signalType, r.standard,
                                                           r.loadCaption, r.load, r.synchronized})
            w->setVisible(shown);
        // The DVI item is shown or hidden per model on every row. On rows 2 to 8 it also stays
        // disabled from construction.
        r.signalType->setItemVisible(kSignalTypeDvi, features.dvi);
    }
}

void TInputsSettingsPage::refresh(Reg reg)
{
    const std::uint32_t channel = driver().PCHAN();
    // A PCHAN above kInputs, for example 9, names no row, so the report is dropped instead of
    // indexing past m_rows.
    if (channel > std::uint32_t(kInputs))
        return;
    // A PCHAN of 0 stands for all inputs, so every row is refreshed from the cache.
    if (channel == 0) {
        for (int k = 1; k <= kInputs; ++k)
            refreshInput(reg, k);
    } else {
        refreshInput(reg, int(channel));
    }
}

void TInputsSettingsPage::refreshInput(Reg reg, int input)
{
    const Row &r = m_rows[std::size_t(input)];
    // Picks the binding by the index that the constructor's call order gave it. Registers this
    // page does not show fall to default and are ignored.
    switch (reg) {
    case Reg::PENA:
        r.toggles[0]->refresh();
        // PENA and PRGBI also recolour the row, because refreshColours reads both of them.
        refreshColours(input);
        break;
    case Reg::PPROC:
        r.toggles[1]->refresh();
        break;
    case Reg::PVISC:
        r.toggles[2]->refresh();
        break;
    case Reg::PRGBI:
        r.choices[0]->refresh();
        refreshColours(input);
        break;
    case Reg::PISTD:
        r.choices[1]->refresh();
        break;
    case Reg::PLOAD:
        r.choices[2]->refresh();
        break;
    default:
        break;
    }
}

void TInputsSettingsPage::refreshColours(int input)
{
    const Row &r = m_rows[std::size_t(input)];
    // Any nonzero cached PENA counts as used.
    const bool used = m_cache.value(Reg::PENA, input) != 0;
    QPalette pal = r.loadCaption->palette();
    pal.setColor(QPalette::WindowText, used ? QColor(Qt::black) : QColor(Qt::gray));
    r.loadCaption->setPalette(pal);
    const QColor background = used ? usedBackground() : unusedBackground();
    setBase(r.signalType, background);
    // The standard matters for composite and Y/C signals only.
    const std::uint32_t type = m_cache.value(Reg::PRGBI, input);
    // PRGBI values 0 and 1 keep the row's background, and any higher value gets
    // inactiveCaptionText. For example, an unused input of type 0 gets silver, while type 2 gets
    // the inactive colour whether or not the input is used.
    setBase(r.standard, type <= 1 ? background : inactiveCaptionText());
}

void TInputsSettingsPage::namesChanged()
{
    const OperatorNames &names = shell().settings.names;
    for (int k = 1; k <= kInputs; ++k) {
        const Row &r = m_rows[std::size_t(k)];
        // names.inputs is zero-based, so row k reads entry k - 1. The Used and Synchronized
        // accessible names follow the operator's name, while VCR and the lists keep "input k" from
        // construction.
        const QString &name = names.inputs[std::size_t(k - 1)];
        r.name->setText(name);
        r.used->setAccessibleName(QStringLiteral("Used ") + name);
        r.synchronized->setAccessibleName(QStringLiteral("Synchronized ") + name);
    }
}

}  // namespace varnel::app
