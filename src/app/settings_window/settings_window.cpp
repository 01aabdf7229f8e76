#include "app/settings_window/settings_window.h"

#include "core/model/model_catalogue.h"
#include "widgets/controls/gestion_slide.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel::app {

TForm_Settings::TForm_Settings(RoomContext &context) : QWidget(context.host.ownerWindow(), Qt::Window), Room(context)
{
    setObjectName(QStringLiteral("TForm_Settings"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlag(Qt::Tool, true);
    m_slide = new picture::TGestionSlide(this);
    m_slide->setObjectName(QStringLiteral("GestionSlide_Settings"));
    // The window can be made larger; it is never smaller than its largest page
    // needs, whatever the font and the model.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slide);
    resize(kWidth, kHeight);
}

void TForm_Settings::initialise()
{
    QTabWidget *pages = context().host.settingsPages();
    // The slide keeps the page order of the page set.
    m_logoPage = pages->indexOf(pages->findChild<QWidget *>(QStringLiteral("TabSheet_LogoFrame")));
    m_slide->setupAsSettingsPages(pages);
}

void TForm_Settings::applyModel(int model)
{
    m_slide->setPageVisible(m_logoPage, modelFeatures(model).logoAndFramePage());
    m_slide->updateGeometry();
}

TPlainPage::TPlainPage(RoomContext &context, const QString &objectName, const QString &caption)
    : QWidget(nullptr), Room(context)
{
    setObjectName(objectName);
    new QVBoxLayout(this);
    context.host.settingsPages()->addTab(this, caption);
}

}  // namespace varnel::app
