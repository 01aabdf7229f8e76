// The loader window and its progress window in the whole application, over a
// driver whose transport records every write and never answers: loading and
// preparing pictures (also dropped ones and thumbnails whose file has gone),
// the luma key level, type and colour in step with the device, the destination
// captions and model, the transfer's watch with its abort, the questions and
// closes while a transfer runs, the preview saved to a file, and the picture
// list kept in "ImagesFile.ini" across a restart.
#include "logos/layers/logo_area.h"
#include "logos/loader/image_history.h"
#include "logos/loader/logo_form_progress.h"
#include "logos/loader/logo_frame_load.h"
#include "core/pictures/picture_fixtures.h"
#include "widgets/controls/small_combo.h"
#include "support/test_app.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::logos;
using namespace varnel::test;
namespace fixtures = varnel::logos::test;

namespace {

// Choosing this position and transferring a still gives the sender slot index 3, which
// transferIsWatchedUntilDoneAndAbortEndsIt checks.
constexpr int kLogo3 = 4;  // destination position of "Logo 3"

/// A grey ramp: pixel x has luminance 2x (a picture 128 wide covers 0..254).
QImage ramp(int width = 128, int height = 8)
{
    // RGB32 so the ramp compares equal to a displayed picture after the tests convert it to the
    // same format.
    QImage img(width, height, QImage::Format_RGB32);
    // The modulo matters only for widths above 128: in historyStripDeleteAndThumbnails a 200-wide
    // ramp at x = 130 gives 260 % 256 = 4, so the ramp starts again from black.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgb((2 * x) % 256, (2 * x) % 256, (2 * x) % 256));
    return img;
}

// The format is passed explicitly, so the content matches the format whatever the extension, e.g.
// "dropped.png" written as PNG. A failed save stops the whole run with qFatal, so no check runs
// against a file that is not there.
QString writePicture(const QTemporaryDir &dir, const QString &name, const QImage &img, const char *format = "BMP")
{
    const QString path = dir.filePath(name);
    if (!img.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// True when any recorded transport write contains the text anywhere, so "6LM" also matches a
// longer write. It reads the recorded writes without calling take(), so QTRY loops can poll it
// repeatedly.
bool wrote(TestApp &app, const std::string &text)
{
    for (const std::string &w : app.tcp->writes())
        if (w.find(text) != std::string::npos)
            return true;
    return false;
}

/// The operator steps the destination list with the arrow keys to `position`.
void chooseDestination(TLogoFrameLoad &loader, int position)
{
    // This steps with arrow keys rather than setDestination, so the list's own skipping of
    // separators and of the animated logo applies, as it would for the operator.
    picture::TSmallCombo *list = loader.destinationList();
    // The direction is chosen again at each press, so a skipped position can make it overshoot and
    // come back. The 20-press limit is more than the list's 17 entries, so an unreachable position
    // ends the loop and the comparison below reports it.
    for (int i = 0; i < 20 && list->ItemIndex() != position; ++i)
        QTest::keyClick(list, list->ItemIndex() < position ? Qt::Key_Down : Qt::Key_Up);
    // On failure QCOMPARE returns from this helper only. The calling test goes on, but it is
    // already marked failed.
    QCOMPARE(list->ItemIndex(), position);
}

// The default type QWidget is enough for checks that only read isEnabled.
template <class T = QWidget>
T *child(TLogoFrameLoad &loader, const char *name)
{
    T *w = loader.findChild<T *>(QString::fromLatin1(name));
    // A renamed or missing control stops the run here rather than dereferencing a null pointer
    // later.
    if (!w)
        qFatal("no control %s", name);
    return w;
}

TLogoFormProgress &progressWindow(TestApp &app)
{
    // This is the progress window the loader shows during a transfer. createdAtStartAtRest checks
    // that it is created at startup.
    return app.room<TLogoFormProgress>();
}

}  // namespace

// Every slot builds its own TestApp and its own temporary directories, so no device state, history
// file or prompter record carries from one test to the next.
class TestLogoFrameLoad : public QObject {
    Q_OBJECT
private slots:
    void createdAtStartAtRest();
    void loadShowsThePreparedPictureAndListsItOnce();
    void whatCannotBeLoadedHoldsNothing();
    void aThumbnailWhoseFileHasGoneLoadsNothing();
    void aDroppedFileIsLoaded();
    // QtTest runs the next slot once for each row added here.
    void animationGoesToTheAnimatedLogo_data();
    void animationGoesToTheAnimatedLogo();
    void lumaLevelFollowsTheDeviceAndIsPaced();
    void lumaTypeAndColour();
    void captionsFollowEmptyMemoriesNamesAndModel();
    void transferIsWatchedUntilDoneAndAbortEndsIt();
    void progressWindowHasNoWayOutButAbort();
    void refusedTransfersEndInFailure();
    void closingDuringATransferAsks();
    void layerModeReportClosesOnlyAfterTheTransfer();
    void elapsedTimeCountsSeconds();
    void saveWritesThePreview();
    void historySurvivesARestart();
    void historyFileIsReadAsFarAsItIsValid();
    void historyStripDeleteAndThumbnails();
    void shutdownDuringATransferGivesTheLinkBack();
};

void TestLogoFrameLoad::createdAtStartAtRest()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    // The loader is among the windows built at startup, not created on first use.
    QCOMPARE(app.startupWindow("TLogoFrameLoad"), &loader);
    QCOMPARE(loader.windowTitle(), QStringLiteral("Logos & Frames Loader"));
    QVERIFY(loader.isHidden());
    QCOMPARE(loader.statusText(), QStringLiteral("Idle"));
    QCOMPARE(loader.elapsedPanelText(), QStringLiteral("Time elapsed  00:00"));
    // Destination 0 is the "None" entry. The list has 17 entries, positions 0 to 16, which is the
    // range the model check in captionsFollowEmptyMemoriesNamesAndModel walks.
    QCOMPARE(loader.destination(), 0);
    QCOMPARE(loader.destinationList()->Text(), QStringLiteral("None"));
    QCOMPARE(loader.destinationList()->count(), 17);
    QVERIFY(child<QPushButton>(loader, "Button_Load")->isEnabled());
    QVERIFY(!child<QPushButton>(loader, "Button_Save")->isEnabled());
    // Transfer stays disabled while nothing is loaded and the destination is None.
    QVERIFY(!child<QPushButton>(loader, "Button_Transfer")->isEnabled());
    QVERIFY(child<QPushButton>(loader, "Button_Retrieve")->isHidden());  // not offered to the operator
    // Black keying with a white key colour is the state every later preview check starts from.
    QCOMPARE(child<QRadioButton>(loader, "Radio_Black")->isChecked(), true);
    QCOMPARE(loader.lumaKeyColor(), QColor(Qt::white));
    QCOMPARE(loader.history()->list().count(), 0);

    TLogoFormProgress &progress = progressWindow(app);
    QCOMPARE(app.startupWindow("TLogoFormProgress"), &progress);
    QCOMPARE(progress.windowTitle(), QStringLiteral("Transfer in progress ..."));
    // Without a close button the window can only be left through its Abort button.
    QVERIFY(!(progress.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(progress.isHidden());

    loader.open();
    QVERIFY(loader.isVisible());
    QVERIFY(loader.isModal());
    // Opening the loader sends nothing to the device.
    QVERIFY(app.take().empty());
}

void TestLogoFrameLoad::loadShowsThePreparedPictureAndListsItOnce()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QTemporaryDir dir;
    const QString path = writePicture(dir, QStringLiteral("logo.bmp"), ramp());
    QString filter;
    // The hook stands in for the file dialog: it records the filter it is given and returns the
    // path as the operator's choice.
    loader.dialogs().openPicture = [&](QWidget *, const QString &f) {
        filter = f;
        return path;
    };
    loader.open();
    child<QPushButton>(loader, "Button_Load")->click();
    QVERIFY(filter.startsWith(QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp")));
    QVERIFY(filter.contains(QStringLiteral("*.png")));
    QCOMPARE(loader.kind(), PictureKind::Still);
    QCOMPARE(loader.fileName(), path);
    QCOMPARE(loader.statusText(), QStringLiteral("Idle"));
    // No luma level has been received yet, so no pixel is keyed and the preview equals the source
    // picture pixel for pixel.
    QCOMPARE(loader.displayedPicture().convertToFormat(QImage::Format_RGB32), ramp());
    QVERIFY(child<QPushButton>(loader, "Button_Save")->isEnabled());
    QVERIFY(!child<QPushButton>(loader, "Button_Transfer")->isEnabled());  // no destination yet
    // The successfully loaded path goes into the history.
    QCOMPARE(loader.history()->list().paths(), QStringList{path});

    chooseDestination(loader, kLogo3);
    QVERIFY(child<QPushButton>(loader, "Button_Transfer")->isEnabled());
    // Loading again: the destination goes back to "None", the list keeps one entry.
    child<QPushButton>(loader, "Button_Load")->click();
    QCOMPARE(app.prompter->told, QStringList{QStringLiteral("Already preselected!")});
    QCOMPARE(loader.history()->list().count(), 1);
    QCOMPARE(loader.destination(), 0);
    QVERIFY(!child<QPushButton>(loader, "Button_Transfer")->isEnabled());
    // The destination list never stops on a separator nor on the animated logo of a still.
    chooseDestination(loader, 9);
    // One press down from 9 lands on 13, so positions 10, 11 and 12 are passed over for a still.
    // Position 11 is where an animation goes in animationGoesToTheAnimatedLogo.
    QTest::keyClick(loader.destinationList(), Qt::Key_Down);
    QCOMPARE(loader.destination(), 13);
    // Cancelling the dialog changes nothing.
    loader.dialogs().openPicture = [](QWidget *, const QString &) { return QString(); };
    child<QPushButton>(loader, "Button_Load")->click();
    QCOMPARE(loader.kind(), PictureKind::Still);
    // A cancelled load keeps the destination, unlike a completed load, which resets it to None.
    QCOMPARE(loader.destination(), 13);
    QVERIFY(app.take().empty());
}

void TestLogoFrameLoad::whatCannotBeLoadedHoldsNothing()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QTemporaryDir dir;
    const QString good = writePicture(dir, QStringLiteral("good.bmp"), ramp());
    // These bytes carry a .jpg name but are not a picture, so decoding fails.
    const QString bad = dir.filePath(QStringLiteral("bad.jpg"));
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // A blank RGB32 picture of 2000 by 1100 pixels, saved as BMP, is used here only for its size.
    const QString huge = writePicture(dir, QStringLiteral("huge.bmp"), QImage(2000, 1100, QImage::Format_RGB32));
    loader.load(good);
    QCOMPARE(loader.kind(), PictureKind::Still);
    // A failed load also drops the good picture loaded before it: the kind, the work picture, the
    // preview and Save are all cleared.
    loader.load(bad);
    QCOMPARE(app.prompter->told, QStringList{QStringLiteral("Invalid picture")});
    QCOMPARE(loader.kind(), PictureKind::None);
    QVERIFY(loader.workPicture().image.isNull());
    QVERIFY(loader.displayedPicture().isNull());
    QVERIFY(!child<QPushButton>(loader, "Button_Save")->isEnabled());
    QCOMPARE(loader.statusText(), QStringLiteral("Idle"));
    // A still larger than any memory is refused before it is decoded.
    loader.load(huge);
    // last() is used because the earlier "Invalid picture" message is still recorded.
    QCOMPARE(app.prompter->told.last(), QStringLiteral("Picture exceed frame size"));
    QCOMPARE(loader.kind(), PictureKind::None);
    // Only what could be loaded is listed.
    QCOMPARE(loader.history()->list().paths(), QStringList{good});
}

// A thumbnail's file deleted since: nothing is held, and a transfer afterwards
// asks for a picture rather than sending the one loaded before.
void TestLogoFrameLoad::aThumbnailWhoseFileHasGoneLoadsNothing()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QTemporaryDir dir;
    const QString first = writePicture(dir, QStringLiteral("first.bmp"), ramp());
    const QString second = writePicture(dir, QStringLiteral("second.bmp"), ramp(64, 4));
    // Thumbnails follow load order, so thumbnail 0 belongs to the first path.
    loader.load(first);
    loader.load(second);
    QCOMPARE(loader.history()->thumbnailCount(), 2);
    // The file is deleted after it has been listed, so its thumbnail remains.
    QVERIFY(QFile::remove(first));
    loader.history()->thumbnail(0)->click();
    QCOMPARE(app.prompter->told, QStringList{QStringLiteral("Invalid picture")});
    QCOMPARE(loader.kind(), PictureKind::None);
    // The file name still takes the clicked path even though nothing could be held.
    QCOMPARE(loader.fileName(), first);
    QVERIFY(loader.workPicture().image.isNull());

    // This counts how often the picture dialog is opened.
    int asked = 0;
    loader.dialogs().openPicture = [&](QWidget *, const QString &) {
        ++asked;
        return QString();
    };
    // setDestination bypasses the list's rules. With no picture held, the transfer opens the
    // picture dialog once, the dialog is cancelled, the status becomes "Failure." and nothing is
    // written.
    loader.setDestination(kLogo3);
    loader.transferToDevice();
    QCOMPARE(asked, 1);
    QCOMPARE(loader.statusText(), QStringLiteral("Failure."));
    QVERIFY(!loader.watching());
    QVERIFY(!wrote(app, "6LM"));

    // A thumbnail whose file is there loads it, without listing it again.
    loader.history()->thumbnail(1)->click();
    QCOMPARE(loader.kind(), PictureKind::Still);
    QCOMPARE(loader.fileName(), second);
    // Only the first message is recorded, so loading a listed path from its thumbnail does not say
    // "Already preselected!".
    QCOMPARE(app.prompter->told.size(), 1);
}

void TestLogoFrameLoad::aDroppedFileIsLoaded()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    loader.open();
    QTemporaryDir dir;
    // The picture is ARGB32 but filled fully opaque. It is written as PNG.
    QImage transparent(20, 10, QImage::Format_ARGB32);
    transparent.fill(qRgba(200, 40, 40, 255));
    const QString path = writePicture(dir, QStringLiteral("dropped.png"), transparent, "PNG");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event is marked unaccepted before sending, so isAccepted afterwards shows only what the
    // loader's handler did.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&loader, &enter);
    QVERIFY(enter.isAccepted());
    // The drop is sent straight after the accepted enter. The loader loads the local file and
    // lists it.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&loader, &drop);
    QCOMPARE(loader.kind(), PictureKind::Still);
    QCOMPARE(loader.fileName(), path);
    QCOMPARE(loader.history()->list().paths(), QStringList{path});

    // Text, or anything but a local file, is not taken.
    QMimeData text;
    // The mime data carries text with no URLs, so the enter is left unaccepted.
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QCoreApplication::sendEvent(&loader, &refused);
    QVERIFY(!refused.isAccepted());
}

void TestLogoFrameLoad::animationGoesToTheAnimatedLogo_data()
{
    QTest::addColumn<int>("transparent");  // the frames' transparent index, -1 for none
    QTest::addColumn<int>("kindCode");
    // Each frame fills all its pixels with index i % 3, so transparent index 2 is used by frames
    // 2, 5, 8 and 11. The two rows differ only in that index, so any difference between their
    // expected codes comes from it alone.
    QTest::newRow("keyed") << 2 << 0x13;
    // With -1 no transparent index is given.
    QTest::newRow("not keyed, whatever the level") << -1 << 0x03;
}

void TestLogoFrameLoad::animationGoesToTheAnimatedLogo()
{
    QFETCH(int, transparent);
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    app.receive(report(Reg::LLEVEL, 40));  // the level the operator set for recording
    // take() clears the writes made so far, so the empty check after the load concerns the load
    // alone.
    app.take();
    QTemporaryDir dir;
    std::vector<fixtures::GifFrameSpec> frames;
    for (int i = 0; i < 12; ++i) {
        fixtures::GifFrameSpec f;
        f.width = 10;
        f.height = 6;
        // 60 indices is exactly 10 × 6, one index for each pixel of the frame.
        f.indices.assign(60, std::uint8_t(i % 3));
        // A delay of 8 hundredths of a second is expected back as FrameDelay 80.
        f.control = fixtures::GifFrameSpec::Control{1, 8, transparent};  // delay 8 hundredths
        frames.push_back(f);
    }
    const QString path = dir.filePath(QStringLiteral("anim.gif"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixtures::makeGif(10, 6, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}, 0, frames));
    }
    // Loading the GIF selects destination 11 on its own, and the list is disabled so it cannot be
    // changed.
    loader.load(path);
    QCOMPARE(loader.kind(), PictureKind::Animation);
    QCOMPARE(loader.destination(), 11);
    QVERIFY(!loader.destinationList()->isEnabled());
    // Luma key settings and Save are unavailable for an animation, but Transfer is enabled because
    // the destination is already set.
    QVERIFY(!child<QGroupBox>(loader, "GroupBox_LumaKey")->isEnabled());
    QVERIFY(!child<QGroupBox>(loader, "GroupBox_LumaKeyType")->isEnabled());
    QVERIFY(!child<QGroupBox>(loader, "GroupBox_BackgroundColor")->isEnabled());
    QVERIFY(!child<QPushButton>(loader, "Button_Save")->isEnabled());
    QVERIFY(child<QPushButton>(loader, "Button_Transfer")->isEnabled());
    // The keyed flag stays with the animation: the device's level is left alone.
    QCOMPARE(loader.lumaLevel(), 40);
    QVERIFY(app.take().empty());

    child<QPushButton>(loader, "Button_Transfer")->click();
    QVERIFY(loader.watching());
    // QTEST compares against the current row's "kindCode" column.
    QTEST(int(loader.sender().KindCode()), "kindCode");
    // Destination 11 is sent as slot 9, and all 12 frames are announced.
    QCOMPARE(int(loader.sender().SlotIndex()), 9);
    QCOMPARE(int(loader.sender().FrameCount()), 12);
    QCOMPARE(int(loader.sender().FrameDelay()), 80);
    // Aborting the transfer ends it. The wait allows up to 15 seconds for the worker to finish.
    progressWindow(app).abortButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 15000);
    // After a transfer the animation is still held and goes to the animated logo again.
    QCOMPARE(loader.destination(), 11);
}

void TestLogoFrameLoad::lumaLevelFollowsTheDeviceAndIsPaced()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    auto *bar = child<QScrollBar>(loader, "ScrollBar_LumaKey");
    auto *edit = child<QLineEdit>(loader, "Edit_LumaKey");
    // The ramp's brightest pixel is 254, so a pure white pixel can only come from keying in the
    // white key colour.
    auto keyed = [&](int x) { return (loader.displayedPicture().pixel(x, 0) & 0xFFFFFF) == 0xFFFFFF; };  // white key colour
    QVERIFY(!keyed(0));

    // A page step goes at once; the next waits for the device's answer.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(app.take(), (std::vector<std::string>{"16LE"}));
    QCOMPARE(loader.lumaLevel(), 16);
    QVERIFY(keyed(7) && !keyed(8));  // luminance 14 < 16, 16 is not
    // The second step is held back until the device reports the level it was sent. The report of
    // 16 then releases "32LE".
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QVERIFY(app.take().empty());
    app.receive(report(Reg::LLEVEL, 16));
    QCOMPARE(app.take(), (std::vector<std::string>{"32LE"}));
    QCOMPARE(loader.lumaLevel(), 32);
    // The last position may go out once more as the pacing buffer runs dry.
    app.receive(report(Reg::LLEVEL, 32));
    const std::vector<std::string> last = app.take();
    QVERIFY(last.empty() || last == std::vector<std::string>{"32LE"});
    // A further identical report finds nothing pending and sends nothing.
    app.receive(report(Reg::LLEVEL, 32));
    QVERIFY(app.take().empty());
    QCOMPARE(loader.lumaLevel(), 32);

    // The device's own change (its front panel) is shown and keys the preview.
    app.receive(report(Reg::LLEVEL, 100));
    QVERIFY(app.take().empty());
    QCOMPARE(loader.lumaLevel(), 100);
    QCOMPARE(bar->value(), 100);
    QCOMPARE(edit->text(), QStringLiteral("100"));
    // At level 100, x = 49 has luminance 98, which is below the level and keyed, while x = 50 has
    // luminance 100, which is not.
    QVERIFY(keyed(49) && !keyed(50));
    QCOMPARE(loader.statusText(), QStringLiteral("Idle"));

    // Enter: a level within the range, else the current level again.
    edit->setText(QStringLiteral("300"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(app.take(), (std::vector<std::string>{"100LE"}));
    QCOMPARE(edit->text(), QStringLiteral("100"));
    edit->setText(QStringLiteral("60"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(app.take(), (std::vector<std::string>{"60LE"}));
    QCOMPARE(loader.lumaLevel(), 60);
    // Text that is not an integer brings an error message, sends nothing and restores the edit to
    // the last level, 60.
    edit->setText(QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(app.take().empty());
    QCOMPARE(app.prompter->told, QStringList{QStringLiteral("'abc' is not a valid integer value")});
    QCOMPARE(edit->text(), QStringLiteral("60"));

    // A thumb held by the operator is left alone by reports; its release sends where it is.
    bar->setSliderDown(true);
    const int held = bar->value();
    // The report updates the edit's text but leaves the held thumb where the operator put it.
    app.receive(report(Reg::LLEVEL, 200));
    QCOMPARE(bar->value(), held);
    QCOMPARE(edit->text(), QStringLiteral("200"));
    QVERIFY(app.take().empty());
    bar->setSliderDown(false);
    // Releasing the thumb sends the thumb's position, not the level the device last reported.
    QCOMPARE(app.take(), (std::vector<std::string>{std::to_string(held) + "LE"}));
}

void TestLogoFrameLoad::lumaTypeAndColour()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    // Level 20 is set by a device report, not sent by the program.
    app.receive(report(Reg::LLEVEL, 20));
    QCOMPARE(loader.lumaLevel(), 20);
    auto pixel = [&](int x) { return loader.displayedPicture().pixel(x, 0) & 0xFFFFFF; };
    QCOMPARE(pixel(0), 0xFFFFFFu);  // black keyed, shown in the (white) key colour
    // Under black keying x = 127 has luminance 254, far above 20, so it shows its own colour.
    QCOMPARE(pixel(127), qRgb(254, 254, 254) & 0xFFFFFF);

    child<QRadioButton>(loader, "Radio_White")->click();
    // Choosing white keying sends the type as the number followed by "Le". Keying then applies
    // where 255 minus the luminance is below the level.
    QCOMPARE(app.take(), (std::vector<std::string>{"1Le"}));
    QCOMPARE(loader.lumaType(), 1);
    QCOMPARE(pixel(127), 0xFFFFFFu);  // 255 - 254 < 20: keyed
    // x = 0 has luminance 0, and 255 − 0 is not below 20, so it keeps its own black.
    QCOMPARE(pixel(0), 0u);
    // The device's report of type 0 moves the radio buttons and re-keys the preview without any
    // echo back to the device.
    app.receive(report(Reg::LLUMTYPE, 0));
    QVERIFY(child<QRadioButton>(loader, "Radio_Black")->isChecked());
    QCOMPARE(loader.lumaType(), 0);
    QCOMPARE(pixel(0), 0xFFFFFFu);
    QVERIFY(app.take().empty());

    // The colour dialog's choice: the preview, the box and the settings file's value.
    QColor offered;
    // The hook receives the current colour. Returning a colour accepts it, and returning nullopt
    // cancels.
    loader.dialogs().chooseColour = [&](QWidget *, const QColor &current) -> std::optional<QColor> {
        offered = current;
        return QColor(10, 20, 30);
    };
    child<QPushButton>(loader, "Button_BackgroundColor")->click();
    QCOMPARE(offered, QColor(Qt::white));
    QCOMPARE(loader.lumaKeyColor(), QColor(10, 20, 30));
    // Blue 30, green 20 and red 10 are packed with blue highest, so the stored value is 30 << 16 |
    // 20 << 8 | 10.
    QCOMPARE(app.shell().settings.lumaKeyColor, 30 << 16 | 20 << 8 | 10);
    QCOMPARE(pixel(0), qRgb(10, 20, 30) & 0xFFFFFF);
    QCOMPARE(child<QFrame>(loader, "Shape_BackgroundColor")->palette().color(QPalette::Window), QColor(10, 20, 30));
    QVERIFY(app.take().empty());  // the colour is the program's, not the device's
    // Cancelled: nothing changes.
    loader.dialogs().chooseColour = [](QWidget *, const QColor &) -> std::optional<QColor> { return std::nullopt; };
    child<QPushButton>(loader, "Button_BackgroundColor")->click();
    QCOMPARE(loader.lumaKeyColor(), QColor(10, 20, 30));

    // The settings file's colour (0x00BBGGRR) is taken when it has been read.
    app.shell().settings.lumaKeyColor = 0x0000FF;
    // The changed field is picked up when settingsApplied runs. Red 255 in the lowest byte gives
    // QColor(255, 0, 0).
    loader.settingsApplied();
    QCOMPARE(loader.lumaKeyColor(), QColor(255, 0, 0));
    QCOMPARE(pixel(0), 0xFF0000u);
}

void TestLogoFrameLoad::captionsFollowEmptyMemoriesNamesAndModel()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    // The logo menu is read alongside the list to show that both follow the same rule for
    // captions.
    QMenu *logoMenu = app.room<TLogoArea>().logoMenu();
    picture::TSmallCombo *list = loader.destinationList();
    // Before the device has said which memories are empty the destinations keep
    // their first captions, as the logo menus do, even through a rename.
    QCOMPARE(list->itemText(2), QStringLiteral("Logo 1"));
    app.shell().settings.names.logos[1] = QStringLiteral("Sponsor");
    app.window->namesChanged();
    // The rename is not shown yet, because the device has not reported which memories are empty.
    QCOMPARE(list->itemText(3), QStringLiteral("Logo 2"));
    QCOMPARE(logoMenu->actions().at(3)->text(), QStringLiteral("Logo n°2"));
    app.receive(report(Reg::LEMPTYL, 257));  // logo 1 and the animated logo empty
    QCOMPARE(list->itemText(2), QStringLiteral("Logo n°1 (Empty)"));
    QCOMPARE(list->itemText(3), QStringLiteral("Logo n°2 (Sponsor)"));
    QCOMPARE(logoMenu->actions().at(3)->text(), QStringLiteral("Sponsor"));
    // Position 11 is the animated logo, captioned as logo 9.
    QCOMPARE(list->itemText(11), QStringLiteral("Logo n°9 (Empty)"));
    app.receive(report(Reg::LEMPTYF, 2));
    // A frame memory that is not empty shows its name, here the default "Frame 1".
    QCOMPARE(list->itemText(13), QStringLiteral("Frame n°1 (Frame 1)"));
    QCOMPARE(list->itemText(14), QStringLiteral("Frame n°2 (Empty)"));
    loader.setDestination(3);
    app.shell().settings.names.logos[1] = QStringLiteral("Sponsor & Co");
    // refreshCaptions also updates the text of the selected entry, not just the list items.
    loader.refreshCaptions();
    QCOMPARE(list->Text(), QStringLiteral("Logo n°2 (Sponsor & Co)"));
    QCOMPARE(list->itemText(0), QStringLiteral("None"));

    // A model without logo or frame memories offers none of them.
    app.window->applyModel(2);
    QCOMPARE(loader.destination(), 0);
    for (int p = 1; p < 17; ++p)
        QVERIFY2(!list->isItemVisible(p), qPrintable(QString::number(p)));
    // Switching back to model 1 makes the logo, animated logo and frame positions visible again.
    app.window->applyModel(1);
    for (int p : {2, 9, 11, 13, 16})
        QVERIFY(list->isItemVisible(p));
    // Captions and model changes send nothing to the device.
    QVERIFY(app.take().empty());
}

void TestLogoFrameLoad::transferIsWatchedUntilDoneAndAbortEndsIt()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    TLogoFormProgress &progress = progressWindow(app);
    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    loader.open();
    chooseDestination(loader, kLogo3);
    // One tick leaves the elapsed time at 00:01. Starting a transfer must reset it, as the check
    // below shows.
    loader.elapsedTick();  // left over from an earlier transfer
    child<QPushButton>(loader, "Button_Transfer")->click();

    QVERIFY(loader.watching());
    QCOMPARE(loader.statusText(), QStringLiteral("Transfer in progress..."));
    QCOMPARE(loader.elapsedPanelText(), QStringLiteral("Time elapsed  00:00"));
    QVERIFY(progress.isVisible());
    QCOMPARE(progress.progressBar()->value(), 0);
    // While the watch runs, every control that could start another load or transfer, or change the
    // luma settings, is disabled.
    for (const char *name : {"Button_Load", "Button_Save", "Button_Transfer", "Combo_Destination", "GroupBox_LumaKey",
                             "GroupBox_LumaKeyType", "GroupBox_BackgroundColor", "ImageHistory"})
        QVERIFY2(!child(loader, name)->isEnabled(), name);
    // A still sent to Logo 3 goes with kind code 0x02 to slot 3.
    QCOMPARE(int(loader.sender().KindCode()), 0x02);
    QCOMPARE(int(loader.sender().SlotIndex()), 3);
    // A tick right after the start, with the worker perhaps not busy yet, does not end the watch.
    loader.updateTick();
    QVERIFY(loader.watching());
    // The worker writes "6LM" some time after the start. By then the driver has switched the link
    // to raw mode.
    QTRY_VERIFY_WITH_TIMEOUT(wrote(app, "6LM"), 15000);
    QCOMPARE(app.driver().ConMode(), tConnectionMode::MODE_RAW);
    // The device never answers; nothing else can start meanwhile.
    int dialogs = 0;
    loader.dialogs().openPicture = [&](QWidget *, const QString &) {
        ++dialogs;
        return QString();
    };
    // Both calls are made directly, bypassing the disabled buttons. While the watch runs neither
    // opens the dialog or adds a write.
    loader.load();
    loader.transferToDevice();
    QCOMPARE(dialogs, 0);
    QCOMPARE(app.tcp->writes().size(), 1u);

    progress.abortButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 15000);
    // Aborting writes this line and puts the link back into variable mode.
    QVERIFY(wrote(app, ":00000004FC\r\n"));
    QCOMPARE(app.driver().ConMode(), tConnectionMode::MODE_VAR);
    QCOMPARE(loader.statusText(), QStringLiteral("Transfer aborted by user."));
    // After an abort the destination returns to None. The controls come back, but Transfer stays
    // disabled until a destination is chosen again.
    QCOMPARE(loader.destination(), 0);
    QVERIFY(progress.isHidden());
    QVERIFY(child<QPushButton>(loader, "Button_Load")->isEnabled());
    QVERIFY(child(loader, "ImageHistory")->isEnabled());
    QVERIFY(!child<QPushButton>(loader, "Button_Transfer")->isEnabled());
    QVERIFY(loader.isVisible());
}

void TestLogoFrameLoad::progressWindowHasNoWayOutButAbort()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    TLogoFormProgress &progress = progressWindow(app);
    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    loader.setDestination(kLogo3);
    loader.transferToDevice();
    QVERIFY(progress.isVisible());
    QVERIFY(progress.isModal());
    // Neither Escape nor a window-manager close can hide the progress window. close() returns
    // false.
    QTest::keyClick(&progress, Qt::Key_Escape);
    QVERIFY(!progress.close());  // the window manager's close
    QVERIFY(progress.isVisible());
    QVERIFY(!progress.IsAborded());
    progress.abortButton()->click();
    // IsAborded reports the click once and then clears the flag.
    QVERIFY(progress.IsAborded());
    QVERIFY(!progress.IsAborded());  // read once
    // The abort read here is lost to the loader: the transfer times out instead.
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 15000);
    // The ending is reported as a timeout, not as an abort.
    QCOMPARE(loader.statusText(), QStringLiteral("Transfer timed out."));
    QVERIFY(progress.isHidden());
}

void TestLogoFrameLoad::refusedTransfersEndInFailure()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    // A still aimed at the animated logo (the list never offers it; the command refuses it too).
    loader.setDestination(11);
    loader.transferToDevice();
    // A refused still brings a message, the "Failure." status, a reset destination and no watch.
    QCOMPARE(app.prompter->told, QStringList{QStringLiteral("Wrong emplacement for still logo")});
    QCOMPARE(loader.statusText(), QStringLiteral("Failure."));
    QCOMPARE(loader.destination(), 0);
    QVERIFY(!loader.watching());

    // Too large for a logo memory: the message, no destination.
    loader.load(writePicture(dir, QStringLiteral("large.bmp"), QImage(600, 600, QImage::Format_RGB32)));
    loader.setDestination(kLogo3);
    loader.transferToDevice();
    QCOMPARE(app.prompter->told.last(), QStringLiteral("Picture exceed logo size"));
    QCOMPARE(loader.statusText(), QStringLiteral("Failure."));
    QCOMPARE(loader.destination(), 0);
    QVERIFY(!loader.watching());
    // The same picture fits a frame memory.
    loader.setDestination(15);
    loader.transferToDevice();
    QVERIFY(loader.watching());
    // Frame position 15 also gives slot 3, like Logo 3. The two transfers differ only by kind
    // code, 0x01 here against 0x02.
    QCOMPARE(int(loader.sender().KindCode()), 0x01);
    QCOMPARE(int(loader.sender().SlotIndex()), 3);
    progressWindow(app).abortButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 15000);
    // Exactly two writes were recorded, so the two refused attempts wrote nothing to the device.
    QCOMPARE(app.take(), (std::vector<std::string>{"6LM", ":00000004FC\r\n"}));
}

void TestLogoFrameLoad::closingDuringATransferAsks()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    // The spy counts each emission of the loader's closed signal.
    QSignalSpy closed(&loader, &TLogoFrameLoad::closed);
    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    loader.open();
    loader.setDestination(kLogo3);
    loader.transferToDevice();

    app.prompter->answer = false;
    // Answering no leaves the loader open and the transfer watched.
    QVERIFY(!loader.close());
    QCOMPARE(app.prompter->asked, QStringList{QStringLiteral("Transfer is still active.\nDo you want to abort ?")});
    QVERIFY(loader.isVisible());
    QVERIFY(loader.watching());

    app.prompter->answer = true;
    QElapsedTimer t;
    t.start();
    // Answering yes aborts the transfer. The close returns at once, and the loader hides only
    // after kCloseAfterAbortMs, emitting closed once.
    loader.close();
    QCOMPARE(app.prompter->asked.size(), 2);
    QVERIFY(loader.isVisible());  // closes a moment later, without waiting on the spot
    QTRY_VERIFY_WITH_TIMEOUT(loader.isHidden(), 15000);
    QVERIFY(t.elapsed() >= TLogoFrameLoad::kCloseAfterAbortMs);
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 15000);
    QCOMPARE(loader.statusText(), QStringLiteral("Transfer aborted by user."));
    // The abort and the delayed close do not ask the question a second time.
    QCOMPARE(app.prompter->asked.size(), 2);

    // At rest, closing asks nothing.
    loader.open();
    // With no transfer running, close succeeds at once and emits closed again.
    QVERIFY(loader.close());
    QCOMPARE(app.prompter->asked.size(), 2);
    QCOMPARE(closed.count(), 2);
}

void TestLogoFrameLoad::layerModeReportClosesOnlyAfterTheTransfer()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QSignalSpy closed(&loader, &TLogoFrameLoad::closed);
    // Hidden: nothing to close.
    app.receive(report(Reg::LMODE, 1));
    QCOMPARE(closed.count(), 0);
    // Open at rest: a report closes it at once, without a question.
    loader.open();
    app.receive(report(Reg::LMODE, 0));
    QVERIFY(loader.isHidden());
    QCOMPARE(closed.count(), 1);

    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    loader.open();
    loader.setDestination(kLogo3);
    loader.transferToDevice();
    // A layer mode report while the transfer is watched (as one arriving just
    // before the link goes raw, or just after it is back).
    app.driver().StoreVar(idx(Reg::LMODE), 2);
    // No question is asked and the loader stays open while the transfer is watched. The close
    // waits for the transfer to end.
    QVERIFY(app.prompter->asked.isEmpty());
    QVERIFY(loader.isVisible());
    QVERIFY(loader.watching());
    progressWindow(app).abortButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(loader.isHidden(), 15000);
    QVERIFY(!loader.watching());
    // After the abort, the deferred close hides the loader and emits closed a second time.
    QCOMPARE(closed.count(), 2);
    QVERIFY(app.prompter->asked.isEmpty());
    // The close was for that transfer only.
    loader.open();
    // Waiting three update intervals shows that the pending close was used up and does not hide
    // the reopened loader.
    QTest::qWait(3 * TLogoFrameLoad::kUpdateIntervalMs);
    QVERIFY(loader.isVisible());
}

void TestLogoFrameLoad::elapsedTimeCountsSeconds()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    // Each tick counts one second: 75 ticks are 1 minute 15 seconds, shown as 01:15.
    for (int i = 0; i < 75; ++i)
        loader.elapsedTick();
    QCOMPARE(loader.elapsedPanelText(), QStringLiteral("Time elapsed  01:15"));
}

void TestLogoFrameLoad::saveWritesThePreview()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    loader.dialogs().chooseColour = [](QWidget *, const QColor &) -> std::optional<QColor> { return QColor(0, 200, 0); };
    child<QPushButton>(loader, "Button_BackgroundColor")->click();
    // At level 40, x = 0 has luminance 0, so it is keyed and shown in the chosen green.
    app.receive(report(Reg::LLEVEL, 40));
    const QImage preview = loader.displayedPicture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(preview.pixel(0, 0) & 0xFFFFFF, qRgb(0, 200, 0) & 0xFFFFFF);

    QStringList offered;
    // The pair is the returned path and a flag. With the flag false, "out" is saved as "out.bmp".
    std::pair<QString, bool> answer{dir.filePath(QStringLiteral("out")), false};
    loader.dialogs().savePicture = [&](QWidget *, const QStringList &filters) {
        offered = filters;
        return answer;
    };
    child<QPushButton>(loader, "Button_Save")->click();
    QCOMPARE(offered, (QStringList{QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("JPEG (*.jpg *.jpeg)")}));
    QImage bmp(dir.filePath(QStringLiteral("out.bmp")));
    QCOMPARE(bmp.convertToFormat(QImage::Format_RGB32), preview);

    // With the flag true, the file is written as JPEG under the exact name given, with no
    // extension added.
    answer = {dir.filePath(QStringLiteral("photo.JPEG")), true};
    child<QPushButton>(loader, "Button_Save")->click();
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("photo.JPEG.jpg"))));
    QImage jpeg(dir.filePath(QStringLiteral("photo.JPEG")), "JPEG");
    QCOMPARE(jpeg.size(), preview.size());
    // Pixel x = 2 has luminance 4, below 40, so it is keyed green. The tolerance of 8 allows for
    // JPEG loss.
    const QRgb keyed = jpeg.pixel(2, 4);
    QVERIFY(std::abs(qGreen(keyed) - 200) < 8 && qRed(keyed) < 8 && qBlue(keyed) < 8);  // quality 100: nearly exact

    answer = {dir.filePath(QStringLiteral("no-such-folder/x.bmp")), false};
    child<QPushButton>(loader, "Button_Save")->click();
    // A single message is recorded, so the two successful saves told the operator nothing.
    QCOMPARE(app.prompter->told.size(), 1);
    QVERIFY(app.prompter->told.first().startsWith(QStringLiteral("Cannot write ") + answer.first));
    QCOMPARE(app.prompter->kinds.back(), app::MessagePrompter::Kind::Error);
}

void TestLogoFrameLoad::historySurvivesARestart()
{
    QTemporaryDir folder;
    QTemporaryDir pictures;
    // The file name contains a space, which the history file stores as written.
    const QString path = writePicture(pictures, QStringLiteral("logo 1.bmp"), ramp(100, 50));
    {
        TestAppOptions o;
        o.dataFolder = folder.path();
        TestApp app(std::move(o));
        app.room<TLogoFrameLoad>().load(path);
        app.window->show();
        // Closing the main window writes the history into the data folder.
        QVERIFY(app.window->close());
    }
    QFile file(QDir(folder.path()).filePath(QStringLiteral("ImagesFile.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds the count as "Nbr=", then one numbered line per entry starting at 1, with the
    // path in UTF-8 and CRLF line endings.
    QCOMPARE(file.readAll(), QByteArray("Nbr=1\r\n1=") + path.toUtf8() + "\r\n");
    file.close();

    TestAppOptions o;
    o.dataFolder = folder.path();
    TestApp app(std::move(o));
    TImageHistory &history = *app.room<TLogoFrameLoad>().history();
    QCOMPARE(history.list().paths(), QStringList{path});
    QCOMPARE(history.thumbnailCount(), 1);
    QCOMPARE(history.thumbnail(0)->toolTip(), QStringLiteral("Files : %1\nSizes : 100x50").arg(path));
    // A 100 by 50 picture keeps its own size as the icon size, unlike the wider pictures in
    // historyStripDeleteAndThumbnails.
    QCOMPARE(history.thumbnail(0)->iconSize(), QSize(100, 50));
}

void TestLogoFrameLoad::historyFileIsReadAsFarAsItIsValid()
{
    QTemporaryDir folder;
    QTemporaryDir pictures;
    const QString a = writePicture(pictures, QStringLiteral("a.bmp"), ramp());
    const QString b = writePicture(pictures, QStringLiteral("b.bmp"), ramp());
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("ImagesFile.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The count claims 300 entries and entry 2 names a file that does not exist. Reading skips
        // the missing file, keeps going to the last line and ends there without error.
        file.write(QByteArray("Nbr=300\r\n1=") + a.toUtf8() + "\r\n2=" + pictures.filePath("gone.bmp").toUtf8() +
                   "\r\n3=" + b.toUtf8() + "\r\n");
    }
    TestAppOptions o;
    o.dataFolder = folder.path();
    TestApp app(std::move(o));
    TImageHistory &history = *app.room<TLogoFrameLoad>().history();
    QCOMPARE(history.list().paths(), (QStringList{a, b}));
    // The missing file is recorded in notFound with that exact wording, not shown to the operator.
    QCOMPARE(history.notFound(), QStringList{QStringLiteral("File \"%1\" no found").arg(pictures.filePath("gone.bmp"))});
    QVERIFY(app.prompter->told.isEmpty());  // a vanished file is not the operator's concern
}

void TestLogoFrameLoad::historyStripDeleteAndThumbnails()
{
    QTemporaryDir folder;
    QTemporaryDir pictures;
    TestAppOptions o;
    o.dataFolder = folder.path();
    TestApp app(std::move(o));
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QStringList paths;
    for (int i = 0; i < 8; ++i) {
        // The ramps are 200 to 207 pixels wide and 100 high, so each picture differs from the
        // others.
        paths << writePicture(pictures, QStringLiteral("p%1.bmp").arg(i), ramp(200 + i, 100));
        loader.load(paths.last());
    }
    TImageHistory &history = *loader.history();
    // A fixed size and an exposed window are needed before thumbnail geometry and scroll ranges
    // mean anything.
    loader.resize(900, 500);
    loader.open();
    QVERIFY(QTest::qWaitForWindowExposed(&loader));
    // 200 by 100 is scaled to a width of 128, which is a factor of 0.64, so the height becomes 64
    // and the aspect ratio is kept.
    QCOMPARE(history.thumbnail(0)->iconSize(), QSize(128, 64));
    QVERIFY(!history.thumbnail(0)->icon().isNull());
    const QRect first = history.thumbnail(0)->geometry(), second = history.thumbnail(1)->geometry();
    // QRect::bottom() is top + height − 1, so subtracting 1 more leaves exactly the empty gap
    // between the two thumbnails.
    QCOMPARE(second.top() - first.bottom() - 1, TImageHistory::kSpacing);
    QVERIFY(history.verticalScrollBar()->maximum() > 0);
    // With more thumbnails than fit in the window, the strip is left scrolled to its end.
    QCOMPARE(history.verticalScrollBar()->value(), history.verticalScrollBar()->maximum());

    app.prompter->answer = false;
    history.deleteEntry(paths[2]);
    // The question names only the file name, not the full path. Answering no keeps all 8 entries.
    QCOMPARE(app.prompter->asked, QStringList{QStringLiteral("Are you sure that you want to remove \"p2.bmp\" from the list")});
    QCOMPARE(history.list().count(), 8);
    app.prompter->answer = true;
    history.deleteEntry(paths[2]);
    QCOMPARE(history.list().count(), 7);
    QCOMPARE(history.thumbnailCount(), 7);
    QVERIFY(!history.list().contains(paths[2]));
    QFile file(history.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is rewritten as soon as the entry is deleted, not only at shutdown.
    QVERIFY(file.readAll().startsWith("Nbr=7\r\n"));

    // Refresh drops the files that have gone.
    QVERIFY(QFile::remove(paths[5]));
    // Refresh drops the entry whose file was deleted, along with its thumbnail.
    history.refresh();
    QCOMPARE(history.list().count(), 6);
    QCOMPARE(history.thumbnailCount(), 6);
    // The menus: a thumbnail's offers "Load...", "Refresh", "Delete"; "Load..." opens the dialog.
    int dialogs = 0;
    loader.dialogs().openPicture = [&](QWidget *, const QString &) {
        ++dialogs;
        return QString();
    };
    // Emitting the signal directly opens the thumbnail's menu without a real right-click. The menu
    // is then found by its object name.
    emit history.thumbnail(0)->customContextMenuRequested(QPoint(2, 2));
    auto *menu = history.findChild<QMenu *>(QStringLiteral("ImageHistoryMenu"));
    QVERIFY(menu);
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text();
    QCOMPARE(items, (QStringList{"Load...", "Refresh", "Delete"}));
    menu->actions().first()->trigger();
    menu->close();
    // QTRY_COMPARE waits, because the dialog is not required to open before trigger() returns.
    QTRY_COMPARE(dialogs, 1);
}

// Closing the program during a transfer: the transfer ends as an abort would
// end it before the link closes, and the picture list is written.
void TestLogoFrameLoad::shutdownDuringATransferGivesTheLinkBack()
{
    TestApp app(41);
    TLogoFrameLoad &loader = app.room<TLogoFrameLoad>();
    QTemporaryDir dir;
    loader.load(writePicture(dir, QStringLiteral("ramp.bmp"), ramp()));
    loader.setDestination(kLogo3);
    loader.transferToDevice();
    // The test waits until the link is raw, so the shutdown happens in the middle of the transfer.
    QTRY_COMPARE_WITH_TIMEOUT(app.driver().ConMode(), tConnectionMode::MODE_RAW, 15000);
    app.window->show();
    QVERIFY(app.window->close());
    // The abort line is written and the link is back in variable mode before the close has
    // returned.
    QVERIFY(wrote(app, ":00000004FC\r\n"));
    QCOMPARE(app.driver().ConMode(), tConnectionMode::MODE_VAR);
    // The history file is written during the same shutdown.
    QVERIFY(QFile::exists(loader.history()->filePath()));
}

// QTEST_MAIN creates the application object and runs each private slot in the order it is
// declared.
QTEST_MAIN(TestLogoFrameLoad)
#include "tst_logo_frame_load.moc"
