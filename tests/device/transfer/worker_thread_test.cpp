// The workers on their own threads against the real driver and an in-process
// device: the driver is only ever touched on the user-interface thread (the
// test's main thread), a picture goes out and comes back unchanged, refused
// records are sent again, endless refusals and silence end the transfer with
// their own result texts, and however a transfer ends (finish, abort, the
// worker destroyed mid-way) the driver is left in MODE_VAR at 9600 baud with
// its previous receive handler. All of it holds whether replies are acted on by
// the worker or by the receive handler itself (SetStepOnArrival). A window may
// poll a worker's step, progress and busy/done flags from its own thread while
// the transfer runs (checked for races under ThreadSanitizer).
#include "device/transfer/fake_picture_device.h"
#include "device/transfer/script_driver.h"
#include "device/transfer/queued_transfer_driver.h"
#include "logos/test_app.h"
#include "device/transfer/thread_frame_raw.h"
#include "device/transfer/thread_frame_receive.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace varnel;
using namespace varnel::logos;
using namespace varnel::logos::test;

namespace {

QImage testPicture(int w, int h)
{
    QImage img(w, h, kWorkFormat);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, y < h / 2 ? qRgb(200, 30, 40) : qRgb(x * 5 % 256, y * 11 % 256, (x + y) % 256));
    return img;
}

// Where a step lies in a clean sending transfer: the steps of one group share a
// place; the steps of an abort have none (-1).
int place(TThreadFrameRaw::Step s)
{
    using S = TThreadFrameRaw::Step;
    switch (s) {
    case S::NextGroup:
    case S::AfterRepeat:
    case S::SendRed:
    case S::SendGreen:
    case S::SendBlue:
        return int(S::NextGroup);
    case S::Abort:
    case S::AbortSend:
        return -1;
    default:
        return int(s);
    }
}

// A clean retrieval goes through its steps in the order they are declared.
int place(TThreadFrameReceive::Step s)
{
    using S = TThreadFrameReceive::Step;
    return s == S::Abort || s == S::AbortEnd ? -1 : int(s);
}

// Polls a worker from a thread of its own as fast as it can, the way a window's
// timer would (only much more often), and keeps every change it sees.
template <class Worker>
class Poller {
public:
    struct Seen {
        typename Worker::Step step;
        double percent;
        bool busy;
        bool done;
        bool operator==(const Seen &) const = default;
    };

    /// Returns once the first poll is made.
    explicit Poller(const Worker &worker) : m_worker(worker), m_thread([this] { loop(); })
    {
        while (!m_started)
            std::this_thread::yield();
    }
    ~Poller() { stop(); }
    /// Stops polling; the last change kept is what a poll after this call saw.
    const std::vector<Seen> &stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_seen;
    }

private:
    void loop()
    {
        for (bool last = false; !last;) {
            last = m_stop;  // one more poll after the stop: it sees how things ended
            Seen s{};
            // The flags first: the step and progress read after them are at least
            // as recent, so "done" or "no longer busy" come with the step Idle.
            s.done = m_worker.IsDone();
            s.busy = m_worker.IsBusy();
            s.step = m_worker.CurrentStep();
            s.percent = m_worker.ProgressPercent();
            if (m_seen.empty() || !(s == m_seen.back()))
                m_seen.push_back(s);
            m_started = true;
            std::this_thread::yield();
        }
    }

    const Worker &m_worker;
    std::vector<Seen> m_seen;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// What a poller of a clean transfer may see: Idle, then the steps in their order
// (never an abort's), then Idle again; progress that only grows, up to 100 %;
// busy once, then never again; and once done, done for good with the step Idle.
// `middle` is a step the transfer spends most of its time in.
template <class Seen, class Step>
void expectOrderlyPolls(const std::vector<Seen> &seen, Step middle)
{
    constexpr int kEnd = 1000;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().step, Step::Idle) << "polling began before the start";
    int last = 0;
    double lastPercent = 0.0;
    bool started = false, sawMiddle = false, wasBusy = false, wasDone = false;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto &s = seen[i];
        SCOPED_TRACE(::testing::Message() << "poll change " << i << ": step " << int(s.step) << ", " << s.percent
                                          << " %, busy " << s.busy << ", done " << s.done);
        int p = place(s.step);
        ASSERT_GE(p, 0) << "a step of an abort";
        if (p > 0)
            started = true;
        else if (started)
            p = kEnd;  // Idle after the transfer
        ASSERT_GE(p, last) << "the step went back";
        last = p;
        sawMiddle = sawMiddle || p == place(middle);
        ASSERT_GE(s.percent, lastPercent);
        ASSERT_LE(s.percent, 100.0);
        lastPercent = s.percent;
        ASSERT_FALSE(wasBusy && !s.busy && s.step != Step::Idle) << "not busy in the middle of the transfer";
        ASSERT_FALSE(wasDone && !s.done);
        ASSERT_FALSE(s.busy && wasBusy && !seen[i - 1].busy) << "busy a second time";
        wasBusy = wasBusy || s.busy;
        wasDone = s.done;
        if (s.done) {
            ASSERT_EQ(s.step, Step::Idle);
            ASSERT_FALSE(s.busy);
            ASSERT_DOUBLE_EQ(s.percent, 100.0);
        }
    }
    EXPECT_TRUE(sawMiddle) << "the poller never saw the transfer under way";
}

struct WorkerThreadTest : ::testing::TestWithParam<bool> {  // replies acted on by the handler?
    TVRK_610_d driver;
    NotificationHub hub{driver};
    FakePictureDevice *device = nullptr;
    DirectTransferDriver direct{hub};
    NotificationHub::Subscription console;
    std::unique_ptr<QueuedTransferDriver> queued;
    WorkPicture picture;
    int previousHandlerCalls = 0;

    void SetUp() override
    {
        app();
        auto d = std::make_unique<FakePictureDevice>();
        device = d.get();
        driver.setTransport(tConnectionType::CON_RS232, std::move(d));
        driver.setConType(tConnectionType::CON_RS232);
        console = hub.subscribe(Event::OnRecString, [this](TVRK_610_d &, int) { ++previousHandlerCalls; });
        queued = std::make_unique<QueuedTransferDriver>(direct);
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        queued.reset();
    }
    void begin(TThreadFrame &w, std::uint8_t kind, std::uint8_t slot, WorkPicture &pic)
    {
        w.setDriver(queued.get());
        w.SetStepOnArrival(GetParam());
        w.setWorkPicture(&pic);
        w.setKindCode(kind);
        w.setSlotIndex(slot);
        w.Run();
        w.PrepareTransfer();
        w.StartTransfer();
    }
    bool runUntil(const std::function<bool()> &finished, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (!finished() && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        QCoreApplication::processEvents();
        return finished();
    }
    void expectDriverRestored()
    {
        EXPECT_EQ(driver.ConMode(), tConnectionMode::MODE_VAR);
        ASSERT_FALSE(device->bauds.empty());
        EXPECT_EQ(device->bauds.back(), 9600u);
        EXPECT_FALSE(hub.diverted(eventOf(Event::OnRecString)));
        const int before = previousHandlerCalls;
        driver.ReceiveText("CN1\r\n");
        EXPECT_EQ(previousHandlerCalls, before + 1) << "the received text reaches its subscriber again";
        EXPECT_FALSE(device->wrongThread) << "the driver was reached from a worker thread";
    }
    QImage storedImage() const
    {
        QImage img(device->width, device->frameHeight * std::max(device->frames, 1), kWorkFormat);
        if (device->rgb.size() != std::size_t(img.width()) * img.height() * 3)
            return {};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const auto *p = &device->rgb[(std::size_t(y) * img.width() + x) * 3];
                img.setPixel(x, y, qRgb(p[0], p[1], p[2]));
            }
        return img;
    }
};

}  // namespace

TEST_P(WorkerThreadTest, PictureGoesOutAndComesBackThroughTheDriver)
{
    picture.image = testPicture(45, 20);
    TThreadFrameRaw sender;
    begin(sender, kKindStillLogo, 3, picture);
    ASSERT_TRUE(runUntil([&] { return sender.IsDone(); }));
    EXPECT_EQ(sender.ResultText(), "");
    EXPECT_TRUE(device->complete);
    EXPECT_EQ(storedImage(), picture.image);
    EXPECT_EQ(device->bauds, (std::vector<std::uint32_t>{115200, 9600}));
    EXPECT_DOUBLE_EQ(sender.ProgressPercent(), 100.0);
    expectDriverRestored();

    WorkPicture back;
    TThreadFrameReceive receiver;
    begin(receiver, kKindStillLogo, 3, back);
    ASSERT_TRUE(runUntil([&] { return receiver.IsDone(); }));
    EXPECT_EQ(receiver.ResultText(), "");
    EXPECT_EQ(back.image, picture.image);
    expectDriverRestored();
}

TEST_P(WorkerThreadTest, RepliesAreAnsweredFromTheHandlerOnlyWhenAsked)
{
    // Acting on arrival, every line but the first record after the 100 ms pause
    // leaves from inside the delivery of the device's answer; otherwise none does
    // (the worker's calls reach the driver through the event loop).
    picture.image = testPicture(40, 10);
    TThreadFrameRaw sender;
    begin(sender, kKindStillLogo, 4, picture);
    ASSERT_TRUE(runUntil([&] { return sender.IsDone(); }));
    EXPECT_EQ(sender.ResultText(), "");
    EXPECT_EQ(storedImage(), picture.image);
    EXPECT_EQ(device->linesInDelivery, GetParam() ? device->records - 1 : 0);
    expectDriverRestored();

    const int linesBefore = device->linesInDelivery;
    WorkPicture back;
    TThreadFrameReceive receiver;
    begin(receiver, kKindStillLogo, 4, back);
    ASSERT_TRUE(runUntil([&] { return receiver.IsDone(); }));
    EXPECT_EQ(receiver.ResultText(), "");
    EXPECT_EQ(back.image, picture.image);
    const int repliesInDelivery = device->linesInDelivery - linesBefore;
    if (GetParam())
        EXPECT_GT(repliesInDelivery, 3 * 40 * 10 / 32) << "every data record's reply";
    else
        EXPECT_EQ(repliesInDelivery, 0);
    expectDriverRestored();
}

TEST_P(WorkerThreadTest, AnswersArrivingACharacterAtATime)
{
    picture.image = testPicture(20, 9);
    device->splitAnswers = true;
    TThreadFrameRaw sender;
    begin(sender, kKindStillLogo, 2, picture);
    ASSERT_TRUE(runUntil([&] { return sender.IsDone(); }));
    EXPECT_EQ(sender.ResultText(), "");
    EXPECT_EQ(storedImage(), picture.image);

    WorkPicture back;
    TThreadFrameReceive receiver;
    begin(receiver, kKindStillLogo, 2, back);
    ASSERT_TRUE(runUntil([&] { return receiver.IsDone(); }));
    EXPECT_EQ(receiver.ResultText(), "");
    EXPECT_EQ(back.image, picture.image);
    expectDriverRestored();
}

TEST_P(WorkerThreadTest, RefusedHeaderAndRedRecordsAreSentAgain)
{
    // The header and the red component are the records sent again at once after a
    // refusal; refuse each of them the first time it comes.
    picture.image = testPicture(30, 12);
    std::vector<std::string> seen;
    device->refuse = [&](int, const TransferMessage &m) {
        const bool resendable = m.isRecord(kTypeControl, kCtlHeader) || (m.type == kTypeData && (m.parameter & kComponentMask) == kRed);
        if (!resendable)
            return false;
        const std::string key = BuildRecord(m.type, m.parameter, m.bytes());
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            return false;
        seen.push_back(key);
        return true;
    };
    TThreadFrameRaw sender;
    begin(sender, kKindFrame, 1, picture);
    ASSERT_TRUE(runUntil([&] { return sender.IsDone(); }));
    EXPECT_EQ(sender.ResultText(), "");
    EXPECT_EQ(storedImage(), picture.image);
    EXPECT_GT(seen.size(), 2u);
    expectDriverRestored();
}

TEST_P(WorkerThreadTest, EndlessRefusalsAbortWithTheirOwnResult)
{
    picture.image = testPicture(30, 12);
    device->refuse = [](int, const TransferMessage &m) { return m.isRecord(kTypeControl, kCtlHeader); };
    TThreadFrameRaw sender;
    begin(sender, kKindStillLogo, 1, picture);
    ASSERT_TRUE(runUntil([&] { return sender.IsDone(); }));
    EXPECT_EQ(sender.ResultText(), kTextRefused);
    EXPECT_TRUE(device->aborted);
    expectDriverRestored();
}

TEST_P(WorkerThreadTest, SilentDeviceTimesOutInRealTime)
{
    picture.image = testPicture(30, 12);
    device->silentFrom = 3;
    std::string last;
    device->onRecord = [&](int, const std::string &line) { last = line; };
    TThreadFrameRaw sender;
    QElapsedTimer t;
    t.start();
    begin(sender, kKindStillLogo, 1, picture);
    ASSERT_TRUE(runUntil([&] { return sender.IsDone(); }));
    EXPECT_GE(t.elapsed(), kAnswerTimeoutMs);
    EXPECT_EQ(sender.ResultText(), kTextTimedOut);
    EXPECT_EQ(last, ":00000004FC");
    expectDriverRestored();
}

TEST_P(WorkerThreadTest, AbortMidTransferRestoresTheDriver)
{
    picture.image = testPicture(64, 40);
    TThreadFrameRaw sender;
    device->onRecord = [&](int n, const std::string &) {
        if (n == 30)
            sender.AbortTransfer();
    };
    begin(sender, kKindStillLogo, 1, picture);
    ASSERT_TRUE(runUntil([&] { return sender.IsDone(); }));
    EXPECT_EQ(sender.ResultText(), kTextAborted);
    EXPECT_TRUE(device->aborted);
    EXPECT_FALSE(device->complete);
    expectDriverRestored();
}

TEST_P(WorkerThreadTest, WorkerDestroyedMidTransferLeavesTheDriverRestored)
{
    picture.image = testPicture(64, 40);
    auto sender = std::make_unique<TThreadFrameRaw>();
    bool midway = false;
    device->onRecord = [&](int n, const std::string &) { midway = midway || n >= 20; };
    begin(*sender, kKindStillLogo, 1, picture);
    ASSERT_TRUE(runUntil([&] { return midway; }));
    ASSERT_TRUE(sender->IsBusy());
    sender.reset();  // no event processing between this and the checks
    expectDriverRestored();
    EXPECT_TRUE(device->aborted);
}

TEST_P(WorkerThreadTest, StateCanBePolledFromAnotherThreadDuringATransfer)
{
    picture.image = testPicture(96, 60);
    {
        TThreadFrameRaw sender;
        Poller poller(sender);
        begin(sender, kKindStillLogo, 5, picture);
        ASSERT_TRUE(runUntil([&] { return sender.IsDone(); }));
        const auto &seen = poller.stop();
        EXPECT_EQ(sender.ResultText(), "");
        EXPECT_EQ(storedImage(), picture.image);
        ASSERT_NO_FATAL_FAILURE(expectOrderlyPolls(seen, TThreadFrameRaw::Step::SendGreen));
        EXPECT_EQ(seen.back().step, TThreadFrameRaw::Step::Idle);
        EXPECT_TRUE(seen.back().done);
    }

    WorkPicture back;
    TThreadFrameReceive receiver;
    Poller poller(receiver);
    begin(receiver, kKindStillLogo, 5, back);
    ASSERT_TRUE(runUntil([&] { return receiver.IsDone(); }));
    const auto &seen = poller.stop();
    EXPECT_EQ(receiver.ResultText(), "");
    EXPECT_EQ(back.image, picture.image);
    ASSERT_NO_FATAL_FAILURE(expectOrderlyPolls(seen, TThreadFrameReceive::Step::AwaitData));
    EXPECT_EQ(seen.back().step, TThreadFrameReceive::Step::Idle);
    EXPECT_TRUE(seen.back().done);
    expectDriverRestored();
}

INSTANTIATE_TEST_SUITE_P(BothWays, WorkerThreadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "OnArrival" : "ByWorker"; });

TEST(QueuedTransferDriverTest, CallsFromAnotherThreadRunInOrderOnTheOwnerThread)
{
    app();
    struct Recorder : test::ScriptDriver {
        std::vector<std::thread::id> threads;
        void sendRaw(std::string text) override
        {
            threads.push_back(std::this_thread::get_id());
            ScriptDriver::sendRaw(std::move(text));
        }
    } inner;
    auto queued = std::make_unique<QueuedTransferDriver>(inner);
    bool finished = false;
    std::thread worker([&] {
        queued->setConMode(tConnectionMode::MODE_RAW);
        for (int i = 0; i < 100; ++i)
            queued->sendRaw(std::to_string(i));
        queued->setBaudRate(9600);
        queued->then([&] { finished = true; });
    });
    worker.join();
    EXPECT_TRUE(inner.log.empty()) << "nothing runs on the calling thread";
    QCoreApplication::processEvents();
    ASSERT_TRUE(finished);
    ASSERT_EQ(inner.log.size(), 102u);
    EXPECT_EQ(inner.log.front(), "mode RAW");
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(inner.log[std::size_t(i + 1)], "send " + std::to_string(i));
    EXPECT_EQ(inner.log.back(), "baud 9600");
    for (const auto &id : inner.threads)
        EXPECT_EQ(id, std::this_thread::get_id());

    // pending calls are carried out by flush (and by destruction), never lost
    queued->sendRaw("late");
    queued->flush();
    EXPECT_EQ(inner.log.back(), "send late");
    queued->sendRaw("last");
    queued.reset();  // its posted drain is dropped with it
    EXPECT_EQ(inner.log.back(), "send last");
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(inner.log.begin(), inner.log.end(), "send last"), 1);
}

TEST(QueuedTransferDriverTest, CallsOnTheOwnerThreadRunAtOnceAfterTheQueuedOnes)
{
    app();
    struct Nesting : test::ScriptDriver {
        std::function<void(const std::string &)> inside;
        void sendRaw(std::string text) override
        {
            ScriptDriver::sendRaw(text);
            if (inside)
                inside(text);
            log.push_back("end " + text);
        }
    } inner;
    QueuedTransferDriver queued(inner);
    std::thread worker([&] { queued.sendRaw("a"); });
    worker.join();
    EXPECT_TRUE(inner.log.empty());
    queued.sendRaw("b");  // owner thread: "a" first, then "b", both now
    EXPECT_EQ(inner.log, (std::vector<std::string>{"send a", "end a", "send b", "end b"}));

    // A call made from inside a call (a reply handled while the port was being
    // written out) waits for that call to end.
    inner.log.clear();
    inner.inside = [&](const std::string &text) {
        if (text == "c")
            queued.sendRaw("d");
    };
    queued.sendRaw("c");
    queued.sendRaw("e");
    EXPECT_EQ(inner.log, (std::vector<std::string>{"send c", "end c", "send d", "end d", "send e", "end e"}));
    QCoreApplication::processEvents();  // the drains posted on the way find nothing left
    EXPECT_EQ(inner.log.size(), 6u);
}
