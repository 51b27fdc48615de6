// SPDX-License-Identifier: GPL-2.0-or-later
// The safe save over every kind of thing a path can name: what is replaced, what is
// written in place, what is refused, and the clean-up of a killed save's files.
#include "platform/files/safe_save.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace minateru {

namespace {

namespace fs = std::filesystem;

// Builds a target in a temporary folder, saves over it with SaveFileSafely or step by step with
// TSafeFile, and then looks at what the name holds. The inode number tells the two ways of saving
// apart: a rename brings a new one, a write in place keeps the old. Links are looked at with
// lstat, so the link itself is seen and not its target, and a zeroed result stands for a missing
// file. Refusals are told apart by errno, which has to be read before another call can change it.
// Several tests also search the folder for names with kTempFileMark, to show that no temporary
// file stayed.
struct stat Lstat(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// Carries the inode of the link's target from make to check in the symlink case. The two are
// separate lambdas without captures, so they can't share a local variable.
ino_t linkTarget = 0;

TEST(SafeSave, EveryKindOfTarget)
{
    struct TCase {
        const char* label;
        // Makes the target in dir and returns the path to save to.
        std::function<std::string(const TTempDir&)> make;
        // Compared with what the inode number shows, where a file existed before the save.
        bool renamed;  // a new file took the name; else the old one was written in place
        std::function<void(const TTempDir&, const std::string&)> check;
    };
    const TCase cases[] = {
        {"regular file", [](const TTempDir& d) { return d.Write("w.bmp", "old old old"); }, true,
         [](const TTempDir&, const std::string& path) { EXPECT_EQ(Lstat(path).st_mode & 07777, 0644u); }},
        {"mode 0600 kept",
         [](const TTempDir& d) {
             const std::string path = d.Write("w.bmp", "old");
             chmod(path.c_str(), 0600);
             return path;
         },
         true, [](const TTempDir&, const std::string& path) { EXPECT_EQ(Lstat(path).st_mode & 07777, 0600u); }},
        {"hard link",
         [](const TTempDir& d) {
             const std::string path = d.Write("w.bmp", "old old old");
             // A rename would give w.bmp a new file and leave the old content under the second
             // name. Both names stay together only if the shared file is written in place.
             link(path.c_str(), d.File("other-name.bmp").c_str());
             return path;
         },
         false,
         [](const TTempDir& d, const std::string& path) {
             EXPECT_EQ(ReadFileBytes(d.File("other-name.bmp")), "new");
             EXPECT_EQ(Lstat(path).st_nlink, 2u);
         }},
        {"symlink to a file",
         [](const TTempDir& d) {
             d.MakeDir("elsewhere");
             // Noted before the save, so that check can tell the same file from a new one with the
             // same name.
             linkTarget = Lstat(d.Write("elsewhere/real.bmp", "old old old")).st_ino;
             symlink("elsewhere/real.bmp", d.File("w.bmp").c_str());
             return d.File("w.bmp");
         },
         false,
         [](const TTempDir& d, const std::string& path) {
             EXPECT_TRUE(S_ISLNK(Lstat(path).st_mode));
             // Written through the link by the kernel, not replaced by a file of ours.
             EXPECT_EQ(Lstat(d.File("elsewhere/real.bmp")).st_ino, linkTarget);
             EXPECT_EQ(ReadFileBytes(d.File("elsewhere/real.bmp")), "new");
             // The loop below searches the folder of the link, not that of its target, so
             // leftovers beside real.bmp have to be looked for here.
             EXPECT_EQ(FolderNames(d.File("elsewhere")), std::vector<std::string>{"real.bmp"});
         }},
        {"character device",
         [](const TTempDir& d) {
             // A null device of our own where we may make one; else a link to the
             // system's, which a process that cannot make one cannot replace either.
             if (mknod(d.File("w.bmp").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 symlink("/dev/null", d.File("w.bmp").c_str());
             return d.File("w.bmp");
         },
         false,
         [](const TTempDir&, const std::string& path) {
             // Uses stat and not Lstat: where mknod was refused, w.bmp is a link, and the device
             // is what it leads to.
             struct stat st {};
             EXPECT_EQ(stat(path.c_str(), &st), 0);
             EXPECT_TRUE(S_ISCHR(st.st_mode));
         }},
        {"writable file in a read-only folder",
         [](const TTempDir& d) {
             const std::string folder = d.MakeDir("ro");
             const std::string path = d.Write("ro/w.bmp", "old old old");
             // A folder with mode 0555 takes no new names, so there is no room for a temporary
             // file to rename. The file's own write bit still allows a write in place.
             chmod(folder.c_str(), 0555);
             return path;
         },
         false, nullptr},
        {"no file yet",
         [](const TTempDir& d) { return d.File("w.bmp"); }, true,
         [](const TTempDir&, const std::string& path) {
             // The mask can be read only by setting it, so it is put back at once. With a mask of
             // 022 the new file must have 0666 & ~022 = 0644.
             const mode_t mask = umask(0);
             umask(mask);
             EXPECT_EQ(Lstat(path).st_mode & 0777, 0666u & ~mask);
         }},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        const std::string path = c.make(dir);
        // 0 when there is no file yet. For a symlink this is the link's own inode, so a link
        // replaced by a file would show.
        const ino_t before = Lstat(path).st_ino;
        ASSERT_TRUE(SaveFileSafely(path, "new")) << c.label << ": " << std::strerror(errno);
        struct stat named {};
        // The content is read back from regular files alone; a null device gives back nothing of
        // what was written to it.
        if (stat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode)) {
            EXPECT_EQ(ReadFileBytes(path), "new") << c.label;
        }
        if (before != 0) {
            // The old file keeps its inode number while the new one is made beside it, so a
            // renamed file can't have the same number by chance.
            EXPECT_EQ(Lstat(path).st_ino != before, c.renamed) << c.label;
        }
        // The read-only folder case has no check of its own; calling an empty std::function would
        // throw.
        if (c.check)
            c.check(dir, path);
        for (const std::string& name : FolderNames(fs::path(path).parent_path().string()))
            EXPECT_EQ(name.find(kTempFileMark), std::string::npos) << c.label << ": a temporary file stayed";
    }
}

TEST(SafeSave, OpenToReplaceTouchesNothingItWouldWriteInPlace)
{
    struct TCase {
        const char* label;
        std::function<std::string(const TTempDir&)> make;
        // False for targets that SaveFileSafely would write in place. OpenToReplace has to refuse
        // those, as it promises that the old content stays until the commit.
        bool replaced;
    } const cases[] = {
        {"regular file", [](const TTempDir& d) { return d.Write("w.bmp", "old"); }, true},
        {"no file yet", [](const TTempDir& d) { return d.File("w.bmp"); }, true},
        {"hard link",
         [](const TTempDir& d) {
             const std::string path = d.Write("w.bmp", "old");
             link(path.c_str(), d.File("other.bmp").c_str());
             return path;
         },
         false},
        {"symlink to a file",
         [](const TTempDir& d) {
             d.Write("real.bmp", "old");
             symlink("real.bmp", d.File("w.bmp").c_str());
             return d.File("w.bmp");
         },
         false},
        {"symlink to nothing",
         [](const TTempDir& d) {
             // The link's target does not exist. The refusal must neither make absent.bmp nor
             // replace the link.
             symlink("absent.bmp", d.File("w.bmp").c_str());
             return d.File("w.bmp");
         },
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        TTempDir dir;
        const std::string path = c.make(dir);
        const std::vector<std::string> before = FolderNames(dir.Path());
        TSafeFile f;
        if (!c.replaced) {
            EXPECT_FALSE(f.OpenToReplace(path));
            // EPERM is the answer for a target that can't be replaced by a rename.
            EXPECT_EQ(errno, EPERM);
            // Discard after a refused open must find nothing to undo. The folder is compared after
            // it, so both calls are covered.
            f.Discard();
            EXPECT_EQ(FolderNames(dir.Path()), before) << "something was made";
            for (const std::string& name : before) {
                // Links are passed over, since one of them leads nowhere. Where a link's target
                // exists, it is in the list under its own name.
                if (!fs::is_symlink(dir.File(name))) {
                    EXPECT_EQ(ReadFileBytes(dir.File(name)), "old");
                }
            }
            continue;
        }
        ASSERT_TRUE(f.OpenToReplace(path));
        // Out of order, as rows written from the top land in a bottom-up file.
        ASSERT_TRUE(f.WriteAt(6, "world", 5));
        // Fills bytes 0 to 5 in front of "world" at 6 to 10, which makes the 11 bytes of "hello
        // world".
        ASSERT_TRUE(f.WriteAt(0, "hello ", 6));
        // With no file yet there is nothing to read before the commit.
        if (!before.empty()) {
            EXPECT_EQ(ReadFileBytes(path), "old");  // nothing shows before the commit
        }
        ASSERT_TRUE(f.Commit());
        EXPECT_EQ(ReadFileBytes(path), "hello world");
    }
}

TEST(SafeSave, FifoIsWrittenAndNeverWaitedOn)
{
    TTempDir dir;
    const std::string fifo = dir.File("w.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // No reader: refused at once, not waited on.
    EXPECT_FALSE(SaveFileSafely(fifo, "data"));
    // ENXIO is what a non-blocking open for writing gives on a FIFO without a reader. A blocking
    // open would hang the test here.
    EXPECT_EQ(errno, ENXIO);

    // O_NONBLOCK lets the reading end open although no writer is there yet.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Four bytes fit into the pipe's buffer, so the save can finish before this same thread reads
    // them.
    ASSERT_TRUE(SaveFileSafely(fifo, "data"));
    char buffer[16] = {};
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "data");
    close(reader);
    // The name must still be the FIFO; a rename would have put a regular file in its place and cut
    // the reader off.
    EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
}

// The kernel's rule for shared folders, whatever its settings: in a sticky folder that
// every user may write, only links of the process's user or of the folder's owner
// are followed, and only such files are written in place.
TEST(SafeSave, LinksAnotherUserLeftInASharedFolderAreNotFollowed)
{
    // The cases rest on files and links owned by a second user, which an ordinary process can't
    // make.
    if (!MayGiveFilesAway())
        GTEST_SKIP() << "only root may give a link to another user";
    struct TCase {
        const char* label;
        // Makes the target in dir (victim.bmp holds "victim") and returns the path to save to.
        std::function<std::string(const TTempDir&)> make;
        // Whether the save reaches victim.bmp. If not, it must fail with EACCES and leave that
        // file as it was.
        bool followed;
    };
    const TCase cases[] = {
        {"another user's link in a shared folder",
         [](const TTempDir& d) { return OthersLink(d.File("victim.bmp"), MakeSharedFolder(d) + "/w.bmp"); }, false},
        {"another user's link to a folder on the way",
         [](const TTempDir& d) { return OthersLink(d.Path(), MakeSharedFolder(d) + "/dir") + "/victim.bmp"; }, false},
        {"the user's own link to another user's link",
         [](const TTempDir& d) {
             // Two links in a row: mine.bmp belongs to the user and would pass alone, but it leads
             // to the other user's link. The rule has to be applied at both steps, not just to the
             // name that was given.
             OthersLink(d.File("victim.bmp"), MakeSharedFolder(d) + "/w.bmp");
             symlink("shared/w.bmp", d.File("mine.bmp").c_str());
             return d.File("mine.bmp");
         },
         false},
        {"another user's link to nothing yet",
         [](const TTempDir& d) { return OthersLink(d.File("victim.bmp.new"), MakeSharedFolder(d) + "/w.bmp"); },
         false},
        {"another user's hard link",
         [](const TTempDir& d) {
             // A hard link has no owner of its own: both names share one file, so giving
             // victim.bmp away also decides who owns the name in the shared folder.
             chown(d.File("victim.bmp").c_str(), kOtherUser, kOtherUser);
             const std::string path = MakeSharedFolder(d) + "/w.bmp";
             link(d.File("victim.bmp").c_str(), path.c_str());
             return path;
         },
         false},
        {"the user's own link in a shared folder",
         [](const TTempDir& d) {
             const std::string path = MakeSharedFolder(d) + "/w.bmp";
             symlink(d.File("victim.bmp").c_str(), path.c_str());
             return path;
         },
         true},
        {"the folder owner's link",
         [](const TTempDir& d) {
             const std::string folder = MakeSharedFolder(d);
             // The link's owner is now the folder's owner too, which is the second way to pass the
             // rule.
             chown(folder.c_str(), kOtherUser, kOtherUser);
             return OthersLink(d.File("victim.bmp"), folder + "/w.bmp");
         },
         true},
        {"another user's link in a folder that is not sticky",
         [](const TTempDir& d) {
             const std::string folder = MakeSharedFolder(d);
             // 0777 lacks the sticky bit 01000, so the rule does not apply and the link is
             // followed.
             chmod(folder.c_str(), 0777);
             return OthersLink(d.File("victim.bmp"), folder + "/w.bmp");
         },
         true},
        {"another user's link in a sticky folder not every user may write",
         [](const TTempDir& d) {
             const std::string folder = MakeSharedFolder(d);
             // 01775 keeps the sticky bit but lacks 0002, the write bit for others. The rule needs
             // both.
             chmod(folder.c_str(), 01775);
             return OthersLink(d.File("victim.bmp"), folder + "/w.bmp");
         },
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        TTempDir dir;
        const std::string victim = dir.Write("victim.bmp", "victim");
        const std::string path = c.make(dir);
        const bool saved = SaveFileSafely(path, "new");
        // Copied at once, because the checks and their messages below may change errno.
        const int err = errno;
        EXPECT_EQ(saved, c.followed) << std::strerror(err);
        EXPECT_EQ(ReadFileBytes(victim), c.followed ? "new" : "victim");
        if (!c.followed) {
            EXPECT_EQ(err, EACCES);
            // The dangling link points here. Had it been followed, the save would have made this
            // file.
            EXPECT_FALSE(fs::exists(victim + ".new"));
            TSafeFile file;
            // The other way in has to refuse the same paths, not just SaveFileSafely.
            EXPECT_FALSE(file.OpenToReplace(path));
        }
        for (const std::string& name : FolderNames(dir.File("shared")))
            EXPECT_EQ(name.find(kTempFileMark), std::string::npos) << "a temporary file stayed";
    }
}

// Links that only the kernel can follow: /dev/stdout names a pipe through /proc.
TEST(SafeSave, WritesThroughTheProcessOwnLinks)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The link text of such an entry is of the form pipe:[number] and names no file, so a save
    // that read the link and opened the result itself would fail.
    const std::string path = "/proc/self/fd/" + std::to_string(pipeFds[1]);
    const std::string viaDev = "/dev/fd/" + std::to_string(pipeFds[1]);
    EXPECT_TRUE(SaveFileSafely(path, "one ")) << std::strerror(errno);
    // Both saves go into the same pipe, so the second text follows the first: 4 + 3 = 7 bytes.
    EXPECT_TRUE(SaveFileSafely(viaDev, "two")) << std::strerror(errno);
    // Closed before the read, so that an empty pipe would end the read with 0 rather than block
    // the test.
    close(pipeFds[1]);
    char buffer[16] = {};
    EXPECT_EQ(read(pipeFds[0], buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer), "one two");
    close(pipeFds[0]);
}

TEST(SafeSave, FifoWhoseReaderStopsIsGivenUp)
{
    TTempDir dir;
    const std::string fifo = dir.File("w.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string big(4 << 20, 'x');  // far more than a pipe holds

    // A reader that never reads: given up, not waited on for ever.
    const int idle = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(idle, 0);
    // The save fills the pipe and then finds no more room. It has to stop waiting by itself, as
    // nothing here will ever read.
    EXPECT_FALSE(SaveFileSafely(fifo, big));
    EXPECT_EQ(errno, ETIMEDOUT);
    // Once both ends are closed, the kernel drops what the FIFO still held. Old bytes would
    // otherwise wake the poll below before the second save has begun.
    close(idle);

    // A reader that goes away mid-write: an error, not a signal that ends the program.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Starts as true, so the check at the end passes only if the save really returned false.
    bool saved = true;
    int err = 0;
    std::thread saver([&] {
        saved = SaveFileSafely(fifo, big);
        // errno belongs to the thread, so the main thread could not see this value later.
        err = errno;
    });
    pollfd data{reader, POLLIN, 0};
    // Data in the pipe proves that the saver has opened it and is writing. Closing the reader
    // earlier could give ENXIO from the open instead of EPIPE from a write. The wait ends after 10
    // seconds.
    ASSERT_EQ(poll(&data, 1, 10000), 1);
    char some[1000];
    // At most 1000 bytes of the 4 MiB are taken, so the saver still has much to write when the
    // reader goes.
    EXPECT_GT(read(reader, some, sizeof some), 0);
    close(reader);
    // Joined before saved and err are read, since the other thread writes them.
    saver.join();
    EXPECT_FALSE(saved);
    EXPECT_EQ(err, EPIPE);
    EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
}

TEST(SafeSave, OwnerKeptWhereTheProcessMaySetIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TTempDir dir;
    const std::string path = dir.Write("w.bmp", "old");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(SaveFileSafely(path, "new"));
    const struct stat st = Lstat(path);
    // The file is replaced by one that root made, so owner, group and mode have to be carried over
    // from the old file. Otherwise the save would take it away from its user.
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SafeSave, RefusesAndLeavesNoTrace)
{
    TTempDir dir;
    const std::string readOnly = dir.Write("ro.ini", "keep");
    chmod(readOnly.c_str(), 0444);
    const std::string folder = dir.MakeDir("folder.bmp");
    const std::string roFolder = dir.MakeDir("ro-folder");
    chmod(roFolder.c_str(), 0555);
    // In order: a file without write bits, a folder, a path whose folder is missing, a new name in
    // a folder without write bits, and a path with no characters. The test does not skip for root,
    // whom mode bits do not stop, so the save has to look at them itself.
    for (const std::string& path : {readOnly, folder, dir.File("missing/x.bmp"), roFolder + "/new.bmp", std::string()})
        EXPECT_FALSE(SaveFileSafely(path, "data")) << path;
    EXPECT_EQ(ReadFileBytes(readOnly), "keep");

    // A discarded write leaves the old file and no temporary file behind.
    const std::string path = dir.Write("w.bmp", "old");
    {
        // There is no Commit, so the end of the block discards the write through the destructor.
        TSafeFile f;
        ASSERT_TRUE(f.Open(path));
        ASSERT_TRUE(f.Write("partial", 7));
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    // The list also shows that the refused save to missing/x.bmp did not make its folder.
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"folder.bmp", "ro-folder", "ro.ini", "w.bmp"}));
}

// Written in place, a file without the owner write bit is refused even where the
// process could open it (root).
TEST(SafeSave, ReadOnlyFilesWrittenInPlaceAreRefused)
{
    struct TCase {
        const char* label;
        // Makes a read-only "real.bmp" reached by the path it returns.
        std::function<std::string(const TTempDir&)> make;
    } const cases[] = {
        {"through a symlink",
         [](const TTempDir& d) {
             symlink("real.bmp", d.File("w.bmp").c_str());
             return d.File("w.bmp");
         }},
        {"a hard link",
         [](const TTempDir& d) {
             link(d.File("real.bmp").c_str(), d.File("w.bmp").c_str());
             return d.File("w.bmp");
         }},
        {"in a read-only folder",
         [](const TTempDir& d) {
             chmod(d.Path().c_str(), 0555);
             return d.File("real.bmp");
         }},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        const std::string real = dir.Write("real.bmp", "keep");
        // Set before make runs. The mode belongs to the file and not to the name, so the hard link
        // is read-only as well.
        chmod(real.c_str(), 0444);
        const std::string path = c.make(dir);
        // Cleared so that EACCES below must come from this save and not from an earlier case.
        errno = 0;
        EXPECT_FALSE(SaveFileSafely(path, "new")) << c.label;
        EXPECT_EQ(errno, EACCES) << c.label;
        EXPECT_EQ(ReadFileBytes(real), "keep") << c.label;
        // One case left the folder at 0555, from which an ordinary user could not remove the files
        // again.
        chmod(dir.Path().c_str(), 0755);
    }
}

// A large old file is freed by a close aside, after the rename: the new content is in
// place at once, and the old file is let go, not held.
TEST(SafeSave, ALargeOldFileIsReplacedAndLetGo)
{
    TTempDir dir;
    // 17 << 20 is 17,825,792 bytes.
    const std::string path = dir.Write("w.bmp", std::string(std::size_t(17) << 20, 'o'));
    const ino_t old = Lstat(path).st_ino;
    ASSERT_TRUE(SaveFileSafely(path, "new wallpaper"));
    EXPECT_EQ(ReadFileBytes(path), "new wallpaper");
    // Looks through the process's open descriptors for the old file. Its name is gone after the
    // rename, so it is known by its inode and a link count of 0. The count matters: once the old
    // file is freed, its number may go to a new file that has a name.
    auto holdsOld = [&] {
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            struct stat st {};
            if (stat(entry.path().c_str(), &st) == 0 && st.st_ino == old && S_ISREG(st.st_mode) && st.st_nlink == 0)
                return true;
        }
        return false;
    };
    // The close may still be running when the save returns, so this looks again every 10 ms, for
    // about 2 seconds at most, and stops as soon as the file is gone.
    for (int i = 0; i < 200 && holdsOld(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(holdsOld()) << "the old file is still held";
}

TEST(SafeSave, RemovesOnlyItsOwnStaleTemporaryFiles)
{
    TTempDir dir;
    const std::string path = dir.Write("w.bmp", "old");
    const std::string mark(kTempFileMark);
    // The one file to be removed: it carries the mark for w.bmp, is an hour old and has no lock.
    // Each of the four others differs from it in a point that must save it.
    const std::string stale = dir.Write(".w.bmp" + mark + "Ab12Cd", std::string(1000, 'x'));
    const std::string fresh = dir.Write(".w.bmp" + mark + "Fresh1", "x");
    const std::string held = dir.Write(".w.bmp" + mark + "Held12", "x");
    const std::string otherName = dir.Write(".x.bmp" + mark + "Other1", "x");
    const std::string users = dir.Write(".w.bmp.backup", "x");
    // Leaves the access time alone and sets the modification time back by 3600 seconds.
    const timespec old[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    // fresh is left out on purpose: its recent time is what must protect it.
    for (const std::string& f : {stale, held, otherName, users})
        utimensat(AT_FDCWD, f.c_str(), old, 0);
    // A save still running holds its file's lock.
    const int holder = open(held.c_str(), O_RDONLY);
    // A flock lock belongs to one opening of the file, so the save meets it as a foreign lock even
    // though it runs in the same process.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    ASSERT_TRUE(SaveFileSafely(path, "new"));
    // Kept open until the save is over; closing it earlier would release the lock and make the
    // held file look stale.
    close(holder);
    EXPECT_FALSE(fs::exists(stale));
    for (const std::string& kept : {fresh, held, otherName, users})
        EXPECT_TRUE(fs::exists(kept)) << kept;
}

}  // namespace

}  // namespace minateru
