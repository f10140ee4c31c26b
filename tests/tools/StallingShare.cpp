// stalling_share SOURCE FOLDER: mounts at FOLDER a FUSE file system holding one read-only file, named as
// SOURCE is and holding its bytes, which stands for a file on a network share that stops answering. Every
// request goes to this program (no page cache, no kept names or attributes), and a request the share
// stalls is held unanswered until the share answers again, or until the kernel interrupts it (its caller
// was killed), as a share that is mounted interruptible does. Driven one command a line on its standard
// input, each answered "ok" on its standard output:
//   stall N   reads at byte N of the file or past it are held from now on (N 0: every read);
//   silent    every request is held from now on, the lookup of the file's name and its attributes too,
//             as on a share whose server has gone (a path on it cannot even be looked at);
//   answer    held requests, and all later ones, are answered;
//   held      answered with the number of requests held at this moment instead of "ok";
//   open      answered with the number of times the file is open at this moment.
// It prints "ready" once mounted, "cannot mount" when the system does not let it (no FUSE for this user
// here). On "quit", when its input ends (the test that started it is gone), or on SIGTERM, SIGINT or
// SIGHUP, it answers what it holds, unmounts and ends: it leaves no mount behind.
#define FUSE_USE_VERSION 34

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <fuse_lowlevel.h>
#include <iterator>
#include <list>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr fuse_ino_t FileInode = 2;

struct Share {
    std::string name;
    std::string contents;
    bool stalled = false;
    off_t stallFrom = 0;
    bool silent = false;
    // A request held, with the answer it gets once the share answers again.
    struct Held {
        fuse_req_t request;
        bool read;
        off_t offset;
        std::function<void()> answer;
    };
    std::list<Held> held;
    int opened = 0;

    bool Holds(bool read, off_t offset) const { return silent || (read && stalled && offset >= stallFrom); }

    // Answers the request now, or holds it while the share stalls it.
    void Serve(fuse_req_t request, bool read, off_t offset, std::function<void()> answer)
    {
        if (Holds(read, offset))
            held.push_back({request, read, offset, std::move(answer)});
        else
            answer();
    }

    void Answer(fuse_req_t request, size_t size, off_t offset) const
    {
        const size_t at = std::min(static_cast<size_t>(offset), contents.size());
        fuse_reply_buf(request, contents.data() + at, std::min(size, contents.size() - at));
    }

    // Answers the held requests the share answers now, and refuses those the kernel interrupted.
    void Sweep()
    {
        for (auto request = held.begin(); request != held.end();) {
            if (!Holds(request->read, request->offset))
                request->answer();
            else if (fuse_req_interrupted(request->request))
                fuse_reply_err(request->request, EINTR);
            else {
                ++request;
                continue;
            }
            request = held.erase(request);
        }
    }
};

Share& TheShare(fuse_req_t request)
{
    return *static_cast<Share*>(fuse_req_userdata(request));
}

struct stat Attributes(const Share& share, fuse_ino_t inode)
{
    struct stat attributes = {};
    attributes.st_ino = inode;
    attributes.st_uid = getuid();
    attributes.st_gid = getgid();
    if (inode == FUSE_ROOT_ID) {
        attributes.st_mode = S_IFDIR | 0755;
        attributes.st_nlink = 2;
    } else {
        attributes.st_mode = S_IFREG | 0444;
        attributes.st_nlink = 1;
        attributes.st_size = static_cast<off_t>(share.contents.size());
    }
    return attributes;
}

void Lookup(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    Share& share = TheShare(request);
    const bool found = parent == FUSE_ROOT_ID && share.name == name;
    share.Serve(request, false, 0, [request, found, &share] {
        if (!found) {
            fuse_reply_err(request, ENOENT);
            return;
        }
        fuse_entry_param entry = {};
        entry.ino = FileInode;
        entry.attr = Attributes(share, FileInode);
        fuse_reply_entry(request, &entry);
    });
}

void GetAttributes(fuse_req_t request, fuse_ino_t inode, fuse_file_info*)
{
    Share& share = TheShare(request);
    share.Serve(request, false, 0, [request, inode, &share] {
        if (inode != FUSE_ROOT_ID && inode != FileInode) {
            fuse_reply_err(request, ENOENT);
            return;
        }
        const struct stat attributes = Attributes(share, inode);
        fuse_reply_attr(request, &attributes, 0);
    });
}

void Open(fuse_req_t request, fuse_ino_t inode, fuse_file_info* file)
{
    Share& share = TheShare(request); // the request is gone once answered
    share.Serve(request, false, 0, [request, inode, opened = *file, &share]() mutable {
        if (inode != FileInode) {
            fuse_reply_err(request, EISDIR);
            return;
        }
        if ((opened.flags & O_ACCMODE) != O_RDONLY) {
            fuse_reply_err(request, EACCES);
            return;
        }
        opened.direct_io = 1; // every read reaches the share
        if (fuse_reply_open(request, &opened) == 0)
            ++share.opened;
    });
}

void Release(fuse_req_t request, fuse_ino_t, fuse_file_info*)
{
    --TheShare(request).opened;
    fuse_reply_err(request, 0);
}

void Read(fuse_req_t request, fuse_ino_t, size_t size, off_t offset, fuse_file_info*)
{
    Share& share = TheShare(request);
    share.Serve(request, true, offset,
                [request, size, offset, &share] { share.Answer(request, size, offset); });
}

// Runs one command line; false on "quit".
bool Command(Share& share, const std::string& line)
{
    std::string reply = "ok";
    if (line.rfind("stall", 0) == 0) {
        share.stalled = true;
        share.stallFrom = static_cast<off_t>(std::strtoll(line.c_str() + 5, nullptr, 10));
    } else if (line == "silent") {
        share.silent = true;
    } else if (line == "answer") {
        share.stalled = false;
        share.silent = false;
    } else if (line == "held") {
        reply = std::to_string(share.held.size());
    } else if (line == "open") {
        reply = std::to_string(share.opened);
    } else if (line == "quit") {
        return false;
    } else {
        reply = "unknown command";
    }
    share.Sweep();
    std::printf("%s\n", reply.c_str());
    std::fflush(stdout);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: stalling_share SOURCE FOLDER\n");
        return 2;
    }
    Share share;
    const std::string source = argv[1];
    share.name = source.substr(source.rfind('/') + 1);
    std::ifstream in(source, std::ios::binary);
    share.contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "stalling_share: cannot read %s\n", argv[1]);
        return 1;
    }

    fuse_lowlevel_ops operations = {};
    operations.lookup = Lookup;
    operations.getattr = GetAttributes;
    operations.open = Open;
    operations.read = Read;
    operations.release = Release;
    char program[] = "stalling_share";
    char* arguments[] = {program};
    fuse_args args = FUSE_ARGS_INIT(1, arguments);
    fuse_session* session = fuse_session_new(&args, &operations, sizeof operations, &share);
    if (!session)
        return 1;
    // A test gone leaves a broken pipe (ignored: its input ends); a signal to end ends the loop below, so
    // that the share unmounts.
    if (fuse_set_signal_handlers(session) != 0 || fuse_session_mount(session, argv[2]) != 0) {
        std::printf("cannot mount\n"); // libfuse has said why on the error stream
        fuse_session_destroy(session);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // One thread serves the kernel and the commands alike: a held read waits in the list, never in a call.
    fuse_buf buffer = {};
    std::string line;
    bool running = true;
    while (running && !fuse_session_exited(session)) {
        pollfd watched[2] = {{fuse_session_fd(session), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(watched, 2, 10) < 0 && errno != EINTR)
            break;
        if (watched[0].revents & POLLIN) {
            const int got = fuse_session_receive_buf(session, &buffer);
            if (got > 0)
                fuse_session_process_buf(session, &buffer);
            else if (got != -EINTR && got != -EAGAIN)
                break;
        }
        if (watched[1].revents & (POLLIN | POLLHUP)) {
            char c = 0;
            const ssize_t got = read(STDIN_FILENO, &c, 1);
            if (got <= 0)
                running = false;
            else if (c != '\n')
                line += c;
            else {
                running = Command(share, line);
                line.clear();
            }
        }
        share.Sweep(); // a kernel interrupt is seen here, within 10 ms
    }
    share.stalled = false;
    share.silent = false;
    share.Sweep();
    fuse_session_unmount(session);
    fuse_remove_signal_handlers(session);
    fuse_session_destroy(session);
    std::free(buffer.mem);
    return 0;
}
