#include "commands/export_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "charset.h"
#include "commands/messages.h"
#include "league/change_journal.h"
#include "league/league_data.h"
#include "league_dir.h"
#include "league_set.h"
#include "league_site.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "refusal.h"
#include "team_names.h"

namespace commands {
namespace {

using Clock = std::chrono::steady_clock;

// A burst of events (a save renames several files) settles for this long before the site is
// read; and exports are at least this far apart however often the league is saved.
constexpr auto Settle = std::chrono::milliseconds(500);
constexpr auto Spacing = std::chrono::seconds(3);

constexpr std::uint32_t DirectoryEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB;

// The descriptors the wait listens on, closed at the end.
struct Watch {
    int inotify = -1;
    int signals = -1;
    int archive = -1;  // the watch of archive/, once there is one
    sigset_t old{};
    ~Watch() {
        if (inotify >= 0) close(inotify);
        if (signals >= 0) close(signals);
        sigprocmask(SIG_SETMASK, &old, nullptr);
    }
};

[[noreturn]] void Fail(const char* what) {
    leaguetool::Refuse(leaguetool::IoStatus, std::string("cannot watch the league directory (") +
                                                 what + "): " + std::strerror(errno));
}

// archive/ and each season folder in it, where a season opened in Pitchkeeper is saved (a
// folder already watched keeps its watch).
void WatchArchive(Watch& watch) {
    struct stat st {};
    if (watch.archive < 0 && stat("archive", &st) == 0 && S_ISDIR(st.st_mode))
        watch.archive = inotify_add_watch(watch.inotify, "archive", DirectoryEvents);
    if (watch.archive < 0) return;
    try {
        for (const std::filesystem::path& folder : leagueset::ArchiveFolders())
            inotify_add_watch(watch.inotify, folder.c_str(), DirectoryEvents);
    } catch (const std::filesystem::filesystem_error&) {
        // archive/ went while it was listed: its removal's event comes, and a look again.
    }
}

// Reads the events waiting; true when one may concern a league or an archive. The site's
// own folders (and their hidden names) in the league directory are directories, and so is
// everything but archive/ that the tool makes there: their events do not count.
bool Drain(Watch& watch) {
    bool relevant = false;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(watch.inotify, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string name = event->len > 0 ? event->name : "";
            if (event->wd == watch.archive) {
                relevant = true;  // a season folder renamed into place, or gone
            } else if ((event->mask & IN_ISDIR) == 0) {
                relevant = true;
            } else if (name == "archive") {
                if (event->mask & (IN_DELETE | IN_MOVED_FROM)) watch.archive = -1;
                relevant = true;
            }
            if (event->mask & IN_Q_OVERFLOW) relevant = true;
        }
    }
    WatchArchive(watch);
    return relevant;
}

// A change journal of the league that holds something: changes not saved yet.
bool UnsavedChanges(const league::LeagueCode& code) {
    struct stat st {};
    const auto found = dosfile::FindFile(changejournal::FileName(code));
    return found && stat(found->c_str(), &st) == 0 && st.st_size > 0;
}

std::string TimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

enum class Outcome { Written, Busy, Changed, Unsaved };

// One export, whole. Not while a save is under way (its dot-files are there, in the league
// directory or a season folder), nor when a folder it reads changed while it was read (an
// event came, or the identities of their files moved), as what was read may be half of a
// save; and when waitForJournal, not while the journal of a league the site shows holds
// changes. The site holds the saved league, or with withUnsaved the journal's changes too.
Outcome ExportOnce(const cli::Parsed& parsed, const std::string& output, bool withUnsaved,
                   bool waitForJournal, Watch& watch, cli::Io& io) {
    if (leaguedir::SaveUnderWay(leaguedir::Folders::WithArchive)) return Outcome::Busy;
    const bool whole = !parsed.Has("league");
    std::optional<league::LeagueCode> code;
    if (!whole) code = leaguedir::CodeOf(parsed);
    const std::vector<std::string> codes =
        whole ? leagueset::LeagueCodes() : std::vector<std::string>{*code};
    if (waitForJournal && !withUnsaved)
        for (const std::string& c : codes)
            if (UnsavedChanges(c)) return Outcome::Unsaved;
    leaguedir::Reading reading(leaguedir::Folders::WithArchive);
    const std::vector<seasonarchive::File> pages = leaguesite::Read(code, withUnsaved, io.err);
    const bool settled = reading.Settled();
    if (Drain(watch) || !settled) return Outcome::Changed;
    std::string shown;
    for (const std::string& c : codes) shown += (shown.empty() ? "" : ", ") + charset::Shown(c);
    leaguesite::Write(output, pages, shown);
    io.err << cli::ProgramName << ": " << TimeNow() << " wrote the site of "
           << (whole ? "every league here (" + shown + ")" : toolmessages::LeagueTitle()) << ": "
           << pages.size() << " files in " << charset::Shown(parsed.Shown("output")) << ".\n";
    io.err.flush();
    return Outcome::Written;
}

}  // namespace

int WatchSite(const cli::Parsed& parsed, const std::string& output, cli::Io& io) {
    const bool withUnsaved = parsed.Has("with-unsaved");
    Watch watch;
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // A shell starts a background job with SIGINT ignored, which would drop it unseen.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    if (sigprocmask(SIG_BLOCK, &stop, &watch.old) != 0) Fail("signals");
    watch.signals = signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
    watch.inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch.signals < 0) Fail("signals");
    if (watch.inotify < 0 || inotify_add_watch(watch.inotify, ".", DirectoryEvents) < 0)
        Fail("inotify");
    WatchArchive(watch);

    leaguedir::Recover(leaguedir::Access::Read, leaguedir::Folders::WithArchive);
    bool pending = true;  // a change not yet in the site
    bool said = false;    // the wait for a journal was reported
    bool first = true;    // the first export is written in any case
    Clock::time_point lastEvent = Clock::now() - Settle;
    Clock::time_point lastExport = Clock::now() - Spacing;
    bool blocked = false;  // nothing to do until the directory changes again
    for (;;) {
        int timeout = -1;
        if (pending && !blocked) {
            const Clock::time_point due = std::max(lastEvent + Settle, lastExport + Spacing);
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
            timeout = first ? 0 : static_cast<int>(std::max<long>(0, wait.count()));
        }
        pollfd fds[2] = {{watch.inotify, POLLIN, 0}, {watch.signals, POLLIN, 0}};
        const int ready = poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            Fail("poll");
        }
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info{};  // taken, so that it is not delivered once unblocked
            if (read(watch.signals, &info, sizeof info) == sizeof info) break;
            continue;
        }
        if (fds[0].revents & POLLIN) {
            if (Drain(watch)) {
                pending = true;
                blocked = false;
                lastEvent = Clock::now();
            }
            continue;
        }
        if (!pending || blocked) continue;
        try {
            // The first site is written even while a journal holds changes: the saved league.
            const Outcome outcome = ExportOnce(parsed, output, withUnsaved, !first, watch, io);
            if (outcome == Outcome::Written) {
                pending = first = said = false;
                lastExport = Clock::now();
            } else if (outcome == Outcome::Unsaved) {
                // The journal goes when the league is saved: that event brings the export.
                if (!said)
                    io.err << cli::ProgramName
                           << ": waiting for the league to be saved (a change journal holds "
                              "unsaved changes).\n";
                said = blocked = true;
            } else if (outcome == Outcome::Changed) {
                lastEvent = Clock::now();
            } else {
                blocked = true;  // the save's last rename or removal brings the next event
            }
        } catch (const leaguetool::Refusal& refusal) {
            if (first) throw;
            io.err << cli::ProgramName << ": " << refusal.message << " (still watching)\n";
            pending = false;
        } catch (const rt::FatalError& error) {
            if (first) throw;
            io.err << cli::ProgramName << ": " << error.Message() << " (still watching)\n";
            pending = false;
        }
    }
    io.err << cli::ProgramName << ": stopped watching.\n";
    return 0;
}

}  // namespace commands
