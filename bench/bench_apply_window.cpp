// SPDX-License-Identifier: GPL-2.0-or-later
// The apply button as the user presses it, under a real X server, against the same
// composition as a headless process of its own (compose_one): the time from the click
// to the BMP in place, the time after it until the apply returns (recording the style
// and telling the desktop, here the X11 root window), and the window's memory before
// the picture is selected, with it in the preview, and idle after the apply.
//
//   DISPLAY=:N build/bench/bench_apply_window PICTURE.jpg [STYLE]
//
// The X server's screen should be 1920 x 1080 (Xvfb :N -screen 0 1920x1080x24); HOME
// is a fresh temporary folder, so the user's own settings are left alone.
#include "app/main_form.h"
#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "graphics/display/display.h"
#include "support/process_status.h"
#include "widgets/application.h"
#include "widgets/combo_box.h"
#include "widgets/image.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace minateru;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 7;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// When the file named name is moved into the folder: the atomic save's rename.
class TRenameWatch {
public:
    TRenameWatch(const std::string& folder, const std::string& name) : name_(name)
    {
        fd_ = inotify_init1(IN_CLOEXEC);
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
        thread_ = std::thread([this] { Run(); });
    }
    ~TRenameWatch()
    {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    void Arm() { seen_ = false; }
    bool Seen(Clock::time_point& at) const
    {
        if (!seen_)
            return false;
        at = at_;
        return true;
    }

private:
    void Run()
    {
        alignas(inotify_event) char buffer[4096];
        while (!stop_) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd_, &set);
            timeval tv{0, 20000};
            if (select(fd_ + 1, &set, nullptr, nullptr, &tv) <= 0)
                continue;
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            const auto now = Clock::now();
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                if (e->len && name_ == e->name && !seen_) {
                    at_ = now;
                    seen_ = true;
                }
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

    std::string name_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> seen_{false};
    Clock::time_point at_;
    std::thread thread_;
};

// The headless command's wall time, as a shell would run it.
double HeadlessMs(const std::string& command, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, command.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = Clock::now();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ms(start, end) : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "usage: DISPLAY=:N %s PICTURE.jpg [STYLE]\n", argv[0]);
        return 2;
    }
    char* resolved = realpath(argv[1], nullptr);
    if (!resolved) {
        std::perror(argv[1]);
        return 2;
    }
    const std::string picture = resolved;
    std::free(resolved);
    const int style = argc > 2 ? std::atoi(argv[2]) : 4;
    char folder[] = "/tmp/minateru-apply-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string dir = folder;
    setenv("HOME", dir.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("DESKTOP_SESSION");
    // Beside this program, by an absolute path: the window changes the working folder.
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string composeOne = self.substr(0, self.find_last_of('/') + 1) + "compose_one";

    TApplication app(argc, argv);
    Application::Initialize();
    std::printf("apply button, %s, style %d, screen %d x %d, %s platform, median of %d\n", picture.c_str(), style,
                ScreenWidth(), ScreenHeight(), qPrintable(QGuiApplication::platformName()), kRuns);
    const std::string out = dir + "/wall.bmp";
    TRenameWatch watch(dir, "wall.bmp");
    long rssEmpty, rssSelected, rssIdle = 0;
    double pictureMiB = 0;
    std::vector<double> toFile, after, headless, styleStep, desktopStep;
    {
        TMainForm form;
        form.show();
        QElapsedTimer wait;
        wait.start();
        while (!form.windowHandle()->isExposed() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        Settle(300);
        rssEmpty = ProcessStatus("RssAnon");
        form.SelectFilePath(picture);
        Settle(300);
        rssSelected = ProcessStatus("RssAnon");
        pictureMiB = double(form.Image1->Picture().Width()) * form.Image1->Picture().Height() * 4 / 1048576.0;
        form.ShowType->setCurrentIndex(style);
        form.Destination->setText(QString::fromStdString(out));
        Settle(100);
        if (!form.DoButton->isEnabled()) {
            std::fprintf(stderr, "the apply button is not enabled: the picture did not load\n");
            return 1;
        }
        const std::vector<std::string> args = {std::to_string(style), std::to_string(ScreenWidth()),
                                               std::to_string(ScreenHeight()), picture, dir + "/headless.bmp"};
        // A warm-up of each, then the two taken in turn.
        for (int i = 0; i <= kRuns; ++i) {
            watch.Arm();
            const auto click = Clock::now();
            form.DoButton->click();
            const auto back = Clock::now();
            Clock::time_point placed;
            for (int spin = 0; !watch.Seen(placed) && spin < 200; ++spin)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!watch.Seen(placed)) {
                std::fprintf(stderr, "the BMP was never put in place\n");
                return 1;
            }
            const double h = HeadlessMs(composeOne, args);
            if (h < 0) {
                std::fprintf(stderr, "%s failed\n", composeOne.c_str());
                return 1;
            }
            Settle(200);
            if (i == 0)
                continue;
            toFile.push_back(Ms(click, placed));
            after.push_back(Ms(placed, back));
            headless.push_back(h);
        }
        Settle(500);
        rssIdle = ProcessStatus("RssAnon");
        // The two steps after the write on their own: the style recorded, the desktop told.
        for (int i = 0; i < kRuns; ++i) {
            const auto a = Clock::now();
            WriteDesktopStyle(style);
            const auto b = Clock::now();
            SetDesktopWallpaper(out);
            const auto c = Clock::now();
            styleStep.push_back(Ms(a, b));
            desktopStep.push_back(Ms(b, c));
        }
    }
    const double mFile = Median(toFile), mAfter = Median(after), mHeadless = Median(headless);
    std::printf("  click to the BMP in place:      %8.1f ms\n", mFile);
    std::printf("  then until the apply returns:   %8.1f ms  (the style recorded, the desktop told)\n", mAfter);
    std::printf("    of which the style recorded:  %8.1f ms, the desktop told: %.1f ms\n", Median(styleStep),
                Median(desktopStep));
    std::printf("  headless command (peer):        %8.1f ms\n", mHeadless);
    std::printf("  ratio click-to-file / headless: %8.2f (goal at most 1.10)\n", mFile / mHeadless);
    std::printf("  window's own data (RssAnon): %.1f MiB empty, %.1f MiB with the picture in the preview, %.1f MiB idle after %d "
                "applies (picture at 32 bits: %.1f MiB)\n",
                rssEmpty / 1024.0, rssSelected / 1024.0, rssIdle / 1024.0, kRuns + 1, pictureMiB);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
