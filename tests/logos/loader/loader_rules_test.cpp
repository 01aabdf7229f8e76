// The loader's rules without a window: the enabling of the idle window, the job
// a transfer or a retrieval gets, the destination captions, the texts of the
// elapsed time, the progress and the time left, the save names, and the
// picture list with its file.
#include "logos/loader/loader_rules.h"
#include "logos/loader/image_history.h"
#include "logos/loader/picture_history.h"

#include <gtest/gtest.h>

#include <set>

using namespace varnel::logos;
namespace d = varnel::logos::destination;

namespace {

// Short names for the three picture kinds, so each case table keeps one row per case.
constexpr PictureKind None = PictureKind::None, Still = PictureKind::Still, Anim = PictureKind::Animation;

}  // namespace

// Each row gives a picture kind and a destination position, then the expected state of every
// control of the idle window; loading is expected to be enabled in every row. For an animation the
// destination list and the luma key are off, and the destination is forced to d::kAnimatedLogo
// whether or not one was chosen.
TEST(LoaderEnabling, IdleWindowByPictureAndDestination)
{
    struct Case {
        PictureKind kind;
        int destination;
        bool save, transfer, retrieve, list, animatedItem, luma;
        // The destination the enabling imposes on the window; nullopt where the operator's own
        // choice stands.
        std::optional<int> forced;
    } cases[] = {
        {None, d::kNone, false, false, false, true, false, true, std::nullopt},
        {None, 3, false, false, true, true, false, true, std::nullopt},   // nothing to send, but a memory to read
        {Still, d::kNone, true, false, false, true, false, true, std::nullopt},
        {Still, 3, true, true, true, true, false, true, std::nullopt},
        {Still, 15, true, true, true, true, false, true, std::nullopt},
        {Anim, d::kNone, false, true, true, false, true, false, d::kAnimatedLogo},  // the list is put on the animated logo
        {Anim, 4, false, true, true, false, true, false, d::kAnimatedLogo},
    };
    for (const Case &c : cases) {
        // The kind is printed as its integer value next to the destination, so a failing row can
        // be told apart.
        SCOPED_TRACE(testing::Message() << int(c.kind) << " at " << c.destination);
        const LoaderEnabling e = idleEnabling(c.kind, c.destination);
        EXPECT_TRUE(e.load);
        EXPECT_EQ(e.save, c.save);
        EXPECT_EQ(e.transfer, c.transfer);
        EXPECT_EQ(e.retrieve, c.retrieve);
        EXPECT_EQ(e.destinationList, c.list);
        EXPECT_EQ(e.animatedItem, c.animatedItem);
        EXPECT_EQ(e.lumaKey, c.luma);
        EXPECT_EQ(e.destination, c.forced);
    }
    // Choosing a destination changes only the two commands.
    LoaderEnabling e = idleEnabling(Still, d::kNone);
    // destinationChanged updates the enabling in place: after choosing position 5, save and the
    // luma key stay on, and returning to d::kNone turns both commands off again.
    destinationChanged(e, Still, 5);
    EXPECT_TRUE(e.transfer && e.retrieve && e.save && e.lumaKey);
    destinationChanged(e, Still, d::kNone);
    EXPECT_FALSE(e.transfer || e.retrieve);
}

// In these rows a still logo gets kind 0x02, or 0x12 once its luma level is above zero or it has
// transparent pixels, while a frame stays 0x01 either way. Logo slots are the position minus one
// (4 gives slot 3), frame slots the position minus twelve (15 gives slot 3), and an animation gets
// slot 9 with its frame count and delay.
TEST(LoaderJobs, TransferJobFromDestinationAndPicture)
{
    using O = TransferPlan::Outcome;
    // Builds a held still picture whose work image is not empty, with the given luma level and
    // alpha flag.
    auto still = [](int level, bool alpha = false) {
        HeldPicture p;
        p.kind = Still;
        p.workEmpty = false;
        p.lumaLevel = level;
        p.alphaKeyed = alpha;
        return p;
    };
    HeldPicture anim;
    anim.kind = Anim;
    anim.workEmpty = false;
    anim.frameCount = 12;
    anim.frameDelayMs = 80;
    HeldPicture animKeyed = anim;
    animKeyed.lumaLevel = 1;
    // A still whose work picture is empty, so a transfer to a valid logo still fails with nothing
    // prepared.
    HeldPicture empty = still(0);
    empty.workEmpty = true;

    struct Case {
        const char *name;
        HeldPicture picture;
        int destination;
        O outcome;
        int kind, slot, frames;
        std::optional<int> delay;
    } cases[] = {
        {"logo 3, level 40", still(40), 4, O::Start, 0x12, 3, 1, std::nullopt},
        {"logo 3, level 0", still(0), 4, O::Start, 0x02, 3, 1, std::nullopt},
        {"logo 3, transparent pixels", still(0, true), 4, O::Start, 0x12, 3, 1, std::nullopt},
        {"logo 1", still(0), d::kFirstLogo, O::Start, 0x02, 1, 1, std::nullopt},
        {"logo 8", still(7), d::kLastLogo, O::Start, 0x12, 8, 1, std::nullopt},
        {"frame 3, level 40", still(40), 15, O::Start, 0x01, 3, 1, std::nullopt},
        {"frame 3, transparent pixels", still(0, true), 15, O::Start, 0x01, 3, 1, std::nullopt},
        {"frame 1", still(0), d::kFirstFrame, O::Start, 0x01, 1, 1, std::nullopt},
        {"animation keyed", animKeyed, d::kAnimatedLogo, O::Start, 0x13, 9, 12, 80},
        {"animation", anim, d::kAnimatedLogo, O::Start, 0x03, 9, 12, 80},
        {"still to the animated logo", still(0), d::kAnimatedLogo, O::WrongEmplacement, 0, 0, 1, std::nullopt},
        {"animation to a logo", anim, 4, O::Failure, 0, 0, 1, std::nullopt},
        {"no destination", still(0), d::kNone, O::Failure, 0, 0, 1, std::nullopt},
        {"a separator", still(0), 10, O::Failure, 0, 0, 1, std::nullopt},
        {"nothing prepared", empty, 4, O::Failure, 0, 0, 1, std::nullopt},
        {"nothing held", HeldPicture{}, 4, O::Failure, 0, 0, 1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TransferPlan plan = planTransfer(c.picture, c.destination);
        EXPECT_EQ(plan.outcome, c.outcome);
        // Only a plan that starts carries a job worth checking.
        if (plan.outcome != O::Start)
            continue;
        EXPECT_EQ(plan.job.kindCode, c.kind);
        EXPECT_EQ(plan.job.slotIndex, c.slot);
        EXPECT_EQ(plan.job.frameCount, c.frames);
        // The job's delay is turned into std::optional<int> to compare with the row's; only the
        // animation rows expect one (80 ms).
        EXPECT_EQ(plan.job.frameDelay ? std::optional<int>(*plan.job.frameDelay) : std::nullopt, c.delay);
    }
}

// Positions 0, 1, 10, 12 and 17 give no job: no destination, the separators, and a position past
// the list. Logos 2 to 9 read with kind 0x02 from slot position minus one, position 11 with 0x03
// from slot 10, and frames 13 to 16 with 0x01 from slot position minus twelve.
TEST(LoaderJobs, RetrieveJobAndCapacityCheck)
{
    struct Case {
        int destination;
        bool job;
        int kind, slot;
    } cases[] = {
        {d::kNone, false, 0, 0}, {1, false, 0, 0}, {10, false, 0, 0}, {12, false, 0, 0}, {17, false, 0, 0},
        {2, true, 0x02, 1},      {9, true, 0x02, 8}, {11, true, 0x03, 10}, {13, true, 0x01, 1}, {16, true, 0x01, 4},
    };
    for (const Case &c : cases) {
        const auto job = planRetrieve(c.destination);
        ASSERT_EQ(job.has_value(), c.job) << c.destination;
        if (job) {
            EXPECT_EQ(job->kindCode, c.kind) << c.destination;
            EXPECT_EQ(job->slotIndex, c.slot) << c.destination;
        }
    }
    // A still going to a frame position is checked against frame memory; any other still, even
    // with no destination, is checked against still-logo memory.
    EXPECT_EQ(capacityCheckFor(Still, 14), MemoryKind::Frame);
    EXPECT_EQ(capacityCheckFor(Still, 4), MemoryKind::StillLogo);
    EXPECT_EQ(capacityCheckFor(Still, d::kNone), MemoryKind::StillLogo);
    EXPECT_EQ(capacityCheckFor(Anim, d::kAnimatedLogo), std::nullopt);  // checked when loaded
    EXPECT_EQ(capacityCheckFor(None, 4), std::nullopt);
}

TEST(LoaderDestinations, CaptionsAtStartAndOnceTheMemoriesAreKnown)
{
    // Positions: 0 is None, 2 to 9 are Logo 1 to 8, 11 the animated logo, 13 to 16 Frame 1 to 4;
    // 1, 10 and 12 are separators with an empty caption.
    EXPECT_EQ(d::initialCaption(0), "None");
    EXPECT_EQ(d::initialCaption(2), "Logo 1");
    EXPECT_EQ(d::initialCaption(9), "Logo 8");
    EXPECT_EQ(d::initialCaption(11), "Animated Logo");
    EXPECT_EQ(d::initialCaption(13), "Frame 1");
    EXPECT_EQ(d::initialCaption(16), "Frame 4");
    for (int sep : {1, 10, 12}) {
        EXPECT_TRUE(d::isSeparator(sep));
        EXPECT_TRUE(d::initialCaption(sep).isEmpty());
    }
    // Once the memories are known, a caption is the slot number with the memory's name in
    // parentheses, or "Empty" when its empty flag is set; position 11 shows as logo n°9, and
    // position 0 stays "None" whatever the flag.
    EXPECT_EQ(d::memoryCaption(4, false, "Ours"), QStringLiteral("Logo n°3 (Ours)"));
    EXPECT_EQ(d::memoryCaption(4, true, "Ours"), QStringLiteral("Logo n°3 (Empty)"));
    EXPECT_EQ(d::memoryCaption(11, false, "Animated Logo"), QStringLiteral("Logo n°9 (Animated Logo)"));
    EXPECT_EQ(d::memoryCaption(14, false, "Studio"), QStringLiteral("Frame n°2 (Studio)"));
    EXPECT_EQ(d::memoryCaption(0, true, "x"), "None");
}

TEST(LoaderTexts, ElapsedProgressAndTimeLeft)
{
    // Minutes do not wrap at an hour: 6000 s gives 100:00. Time left has the same mm:ss form (125
    // s gives 02:05), or dashes when there is no estimate.
    EXPECT_EQ(elapsedText(0), "Time elapsed  00:00");
    EXPECT_EQ(elapsedText(75), "Time elapsed  01:15");
    EXPECT_EQ(elapsedText(3599), "Time elapsed  59:59");
    EXPECT_EQ(elapsedText(6000), "Time elapsed  100:00");
    EXPECT_EQ(timeLeftText(std::nullopt), "Time left  --:--");
    EXPECT_EQ(timeLeftText(125), "Time left  02:05");

    // Halves round to the even neighbour (0.5 to 0, 1.5 to 2, 12.5 to 12, 13.5 to 14), and the
    // result is clamped to 0..100, so -3 gives 0 and 250 gives 100.
    const std::pair<double, int> percents[] = {{0, 0},    {0.5, 0},   {1.5, 2},     {12.5, 12},   {13.5, 14},
                                               {49.9, 50}, {99.5, 100}, {100.0, 100}, {-3, 0},      {250, 100}};
    for (const auto &[percent, position] : percents)
        EXPECT_EQ(progressPosition(percent), position) << percent;
}

// Only "done" ends the watch: a worker not yet busy right after its start is
// still to be watched, not a transfer that succeeded.
TEST(LoaderWatch, OnlyDoneEndsTheWatch)
{
    // With neither flag the watch keeps waiting; the busy flag alone means running, and only the
    // second flag ends it.
    EXPECT_EQ(watchStep(false, false), WatchStep::Waiting);
    EXPECT_EQ(watchStep(true, false), WatchStep::Running);
    EXPECT_EQ(watchStep(false, true), WatchStep::Ended);
}

// secondsLeft takes the milliseconds since the start, the percentage done and the bytes exchanged
// so far; it derives the total from the percentage and divides the bytes still to go by a rate.
TEST(LoaderTimeLeft, BytesStillToExchangeAtTheLinksRate)
{
    // Serial: 11520 bytes a second at most. A tenth done in 10000 bytes leaves
    // 90000 bytes: about 8 s at the nominal rate.
    TimeLeftEstimate serial(11520);
    EXPECT_EQ(serial.secondsLeft(0, 0, 500), std::nullopt);  // nothing to go by before the pixels flow
    EXPECT_EQ(serial.secondsLeft(100, 10, 10000), 8);
    // Two seconds later the link turned out slower: 5760 bytes a second seen.
    EXPECT_EQ(serial.secondsLeft(2100, 20, 21520), 15);  // 86080 bytes at 5760 B/s
    // Faster than the line can be is not believed.
    TimeLeftEstimate fast(11520);
    fast.secondsLeft(0, 1, 1000);
    // Between the two calls 999000 bytes went by in one second; that rate is capped at 11520 B/s,
    // and 1000000 / 11520 = 86.8 rounds to 87.
    EXPECT_EQ(fast.secondsLeft(1000, 50, 1000000), 87);  // 1000000 bytes left at 11520 B/s, not at 999000
    // At 100% nothing is left, so the estimate is 0 whatever the rate.
    EXPECT_EQ(fast.secondsLeft(1500, 100, 2000000), 0);

    // A network link has no nominal rate: only what is seen counts.
    TimeLeftEstimate network(0);
    EXPECT_EQ(network.secondsLeft(0, 10, 10000), std::nullopt);
    EXPECT_EQ(network.secondsLeft(500, 15, 15000), std::nullopt);  // less than a second seen
    // 10000 more bytes in the second since the first call give 10000 B/s; at 20% the total is
    // 100000, leaving 80000 bytes.
    EXPECT_EQ(network.secondsLeft(1000, 20, 20000), 8);            // 80000 bytes at 10000 B/s
}

// The filter's suffix (.jpg or .bmp) is appended unless the name already ends in a suffix of that
// format, in any case, with .jpeg also accepted for JPEG. A dot in a directory name does not
// count, and a suffix of the other format is kept with the new one appended after it.
TEST(LoaderSave, NamesGetTheFiltersSuffix)
{
    struct Case {
        const char *path;
        bool jpeg;
        const char *saved;
    } cases[] = {
        {"/tmp/a", true, "/tmp/a.jpg"},         {"/tmp/a.jpg", true, "/tmp/a.jpg"},
        {"/tmp/a.JPEG", true, "/tmp/a.JPEG"},   {"/tmp/a.bmp", true, "/tmp/a.bmp.jpg"},
        {"/tmp/a", false, "/tmp/a.bmp"},        {"/tmp/a.BMP", false, "/tmp/a.BMP"},
        {"/tmp/a.jpg", false, "/tmp/a.jpg.bmp"}, {"/tmp/x.y/a", false, "/tmp/x.y/a.bmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(savePathWithSuffix(QString::fromUtf8(c.path), c.jpeg), QString::fromUtf8(c.saved)) << c.path;

    // Here gif, jpg, jpeg and bmp come first in that order, followed by ico and png.
    const QStringList listed = openDialogSuffixes({"bmp", "gif", "ico", "jpeg", "jpg", "png"});
    EXPECT_EQ(listed, (QStringList{"gif", "jpg", "jpeg", "bmp", "ico", "png"}));
}

// --- the picture list and its file -------------------------------------------------------------

TEST(PictureHistoryFile, ReadsTheListedFilesThatExist)
{
    // parse takes its existence check as a function; here it answers from this fixed set of four
    // paths.
    const std::set<QString> existing = {"/p/a.bmp", "/p/b.jpg", "/p/c.gif", "/p/d.png"};
    auto exists = [&](const QString &p) { return existing.count(p) > 0; };
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        QStringList paths;
        // How many listed paths named a file that does not exist; each gets its own message.
        int notFound;
    } cases[] = {
        {"plain", {"Nbr=2", "1=/p/a.bmp", "2=/p/b.jpg"}, {"/p/a.bmp", "/p/b.jpg"}, 0},
        {"second file deleted", {"Nbr=3", "1=/p/a.bmp", "2=/p/gone.bmp", "3=/p/c.gif"}, {"/p/a.bmp", "/p/c.gif"}, 1},
        {"count below the entries", {"Nbr=1", "1=/p/a.bmp", "2=/p/b.jpg"}, {"/p/a.bmp"}, 0},
        {"count above the entries", {"Nbr=5", "1=/p/a.bmp"}, {"/p/a.bmp"}, 0},
        {"count above 255", {"Nbr=300", "1=/p/a.bmp", "255=/p/b.jpg", "256=/p/c.gif"}, {"/p/a.bmp", "/p/b.jpg"}, 0},
        {"count missing", {"2=/p/b.jpg", "1=/p/a.bmp"}, {"/p/a.bmp", "/p/b.jpg"}, 0},
        {"count not a number", {"Nbr=lots", "1=/p/a.bmp"}, {"/p/a.bmp"}, 0},
        {"negative count", {"Nbr=-2", "1=/p/a.bmp"}, {"/p/a.bmp"}, 0},
        {"gaps, repeats, empties, noise", {"Nbr=6", "1=/p/a.bmp", "3=/p/a.bmp", "4=", "x=/p/d.png", "junk", "6=/p/d.png"},
         {"/p/a.bmp", "/p/d.png"}, 0},
        {"key repeated: the first counts", {"Nbr=1", "1=/p/a.bmp", "1=/p/b.jpg"}, {"/p/a.bmp"}, 0},
        {"empty file", {}, {}, 0},
    };
    // The count limits which keys are read (1 keeps only key 1, 300 is held to 255); a missing,
    // non-numeric or negative count reads every entry. Entries come out in key order, and
    // duplicate paths, empty values, non-numeric keys and lines without "=" are dropped.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = PictureHistory::parse(c.lines, exists);
        EXPECT_EQ(r.paths, c.paths);
        EXPECT_EQ(r.notFound.size(), c.notFound);
    }
    const auto r = PictureHistory::parse({"Nbr=1", "1=/p/gone.bmp"}, exists);
    // The exact text kept for a missing file.
    EXPECT_EQ(r.notFound, QStringList{"File \"/p/gone.bmp\" no found"});
}

// add refuses a path already listed. fileLines writes "Nbr=" with the count, then one "index=path"
// line each, in UTF-8, and parsing those lines gives the same list back.
TEST(PictureHistoryFile, WritesWhatItReadsAndKeepsAtMost255)
{
    PictureHistory h;
    EXPECT_TRUE(h.add("/p/a.bmp"));
    EXPECT_FALSE(h.add("/p/a.bmp"));  // listed once
    EXPECT_TRUE(h.add(QStringLiteral("/p/été/logo ü.png")));
    const std::vector<std::string> lines = h.fileLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"Nbr=2", "1=/p/a.bmp", "2=/p/\xC3\xA9t\xC3\xA9/logo \xC3\xBC.png"}));
    EXPECT_EQ(PictureHistory::parse(lines, [](const QString &) { return true; }).paths, h.paths());

    for (int i = 0; i < 300; ++i)
        h.add(QStringLiteral("/q/%1.bmp").arg(i));
    // 302 paths were added in all, so the 47 oldest (the first two and /q/0 to /q/44) made way for
    // the last 255.
    EXPECT_EQ(h.count(), PictureHistory::kMaxEntries);
    EXPECT_EQ(h.paths().front(), "/q/45.bmp");  // the oldest made room
    EXPECT_EQ(h.paths().back(), "/q/299.bmp");
    EXPECT_EQ(h.fileLines().front(), "Nbr=255");
    // remove reports whether the path was listed, so a second removal of the same path fails.
    EXPECT_TRUE(h.remove("/q/299.bmp"));
    EXPECT_FALSE(h.remove("/q/299.bmp"));
}

// A picture is scaled to fit 128 on its longer side, keeping its proportions: 600x450 becomes
// 128x96. A picture already within the limit keeps its size, a side never falls below 1 (1000x1
// gives 128x1), and an empty size gives 128x128.
TEST(PictureHistoryStrip, ThumbnailsAreAtMost128)
{
    const std::pair<QSize, QSize> sizes[] = {
        {{100, 50}, {100, 50}},   {{127, 127}, {127, 127}}, {{128, 10}, {128, 10}},
        {{600, 450}, {128, 96}},  {{450, 600}, {96, 128}},  {{1000, 1}, {128, 1}},
        {{128, 128}, {128, 128}}, {{0, 0}, {128, 128}},
    };
    for (const auto &[picture, shown] : sizes)
        EXPECT_EQ(thumbnailSize(picture), shown) << picture.width() << "x" << picture.height();
}
