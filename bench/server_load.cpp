// Load on kordinel-server from many respondents at once, each a kept-alive connection of its own
// on one epoll loop: in "answers" mode every connection takes links from a file in turn and
// answers its test to the end as a browser does (the page, the step's POST, its redirect, the next
// page); in "static" mode every connection asks for the same static file again and again.
// With THINK_MS, a respondent takes a random time over each question (exponential, of that mean,
// from their previous answer, but at least until the page has come), as people do, so that
// CONNECTIONS respondents offer CONNECTIONS / THINK_MS answers a millisecond; the first page and
// the blocks' introductions are passed at once; in "static" mode the same pause comes before every
// request. Without THINK_MS, or with 0, there is none.
// A respondent is taken up where they stand, so one list of links may be given to several runs.
// With several ports (servers over one database) the connections go to them in turn.
// Prints one line: mode, steps (answers or static pages), steps per second, the p50 and p99
// latency of a step in milliseconds, respondents who finished in this run and failed requests.
// Usage: bench_server_load PORT[,PORT...] answers CONNECTIONS SECONDS LINKS_FILE [THINK_MS]
//        bench_server_load PORT[,PORT...] static CONNECTIONS SECONDS [- THINK_MS]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* StaticPath = "/static/kordinel.css";

enum class Mode { Answers, Static };

struct Connection {
    int fd = -1;
    std::string path; // the respondent's /t/TOKEN, or the static file
    std::string out;
    std::size_t sent = 0;
    std::string in;
    bool posting = false; // the request in flight is a step's POST
    bool answering = false; // ... and that step answers a question
    bool stepped = false; // this connection took a step for its respondent (who may have been finished before)
    bool thinking = false; // the request is written but waits for the respondent to have read the page
    Clock::time_point started;
    Clock::time_point posted; // of the last step's POST
};

// A respondent reading a page: when they answer it.
struct Reading {
    Clock::time_point Due;
    Connection* Reader;
    bool operator>(const Reading& other) const { return Due > other.Due; }
};

struct Load {
    Mode mode = Mode::Static;
    std::vector<int> ports;
    double thinkMs = 0;
    std::mt19937_64 random{20261215};
    std::priority_queue<Reading, std::vector<Reading>, std::greater<>> reading;
    std::vector<std::string> links;
    std::size_t nextLink = 0;
    std::vector<double> latencies; // milliseconds of each answer (POST to its redirect) or static page
    long finished = 0;
    long failures = 0;
};

[[noreturn]] void die(const char* what)
{
    std::perror(what);
    std::exit(1);
}

// Every respondent comes from this machine's one address, as a class behind one address (or every
// client behind a proxy) does.
int connectTo(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0)
        die("socket");
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 && errno != EINPROGRESS)
        die("connect");
    return fd;
}

void get(Connection& c)
{
    c.out = "GET " + c.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    c.sent = 0;
    c.posting = c.answering = false;
    c.started = Clock::now();
}

void post(Connection& c, const std::string& at, const std::string& action)
{
    const std::string body = "at=" + at + "&action=" + action;
    c.out = "POST " + c.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    c.sent = 0;
    c.posting = true;
    c.answering = at[0] == 'q';
    c.started = c.posted = Clock::now();
}

std::string attribute(const std::string& page, const std::string& before)
{
    const std::size_t at = page.find(before);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + before.size();
    return page.substr(from, page.find('"', from) - from);
}

// Takes the next link for this connection; false when none is left.
bool nextRespondent(Load& load, Connection& c)
{
    if (load.nextLink == load.links.size())
        return false;
    c.path = load.links[load.nextLink++];
    c.stepped = false;
    get(c);
    c.posted = c.started; // a respondent taken up in the middle reads their question from now
    return true;
}

// Counts a failed request and tells the first few on stderr.
void failed(Load& load, const Connection& c, const char* what, int status = 0)
{
    constexpr long told = 5;
    if (++load.failures <= told)
        std::fprintf(stderr, "failed: %s %d (%s)\n", what, status, c.posting ? "after a POST" : "after a GET");
}

// Holds the request written for c until the respondent has read the page: a random time from
// their previous request, the page's loading included, so that the respondents offer their rate
// whatever the server's latency, but not before the page has come.
void pause(Load& load, Connection& c, Clock::time_point previous)
{
    std::exponential_distribution<double> reading(1.0 / load.thinkMs);
    c.thinking = true;
    const Clock::time_point due = previous + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double, std::milli>(reading(load.random)));
    load.reading.push({std::max(due, Clock::now()), &c});
}

// Decides the request after a whole response; false when the connection has nothing more to do.
bool respond(Load& load, Connection& c, int status, const std::string& body)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - c.started).count();
    if (load.mode == Mode::Static) {
        if (status != 200)
            failed(load, c, "static page", status);
        load.latencies.push_back(ms);
        const Clock::time_point previous = c.posted;
        get(c);
        c.posted = c.started;
        if (load.thinkMs > 0)
            pause(load, c, previous);
        return true;
    }
    if (c.posting) {
        if (status != 303)
            failed(load, c, "step", status);
        if (c.answering)
            load.latencies.push_back(ms);
        get(c);
        return true;
    }
    if (status != 200) {
        failed(load, c, "page", status);
        return nextRespondent(load, c);
    }
    const std::string kind = attribute(body, "data-page=\"");
    const std::string at = attribute(body, "name=\"at\" value=\"");
    if (kind == "result") {
        load.finished += c.stepped ? 1 : 0;
        return nextRespondent(load, c);
    }
    c.stepped = true;
    const Clock::time_point previous = c.posted;
    if (kind == "about")
        post(c, at, "start");
    else if (kind == "intro")
        post(c, at, "continue");
    else if (kind == "question")
        post(c, at, (std::hash<std::string>{}(c.path + at) & 1) ? "yes" : "no");
    else {
        failed(load, c, "page of no known kind", status);
        return nextRespondent(load, c);
    }
    if (load.thinkMs > 0 && kind == "question")
        pause(load, c, previous);
    return true;
}

// Parses one whole response off the front of c.in: its status and body, or status 0 if incomplete.
int takeResponse(Connection& c, std::string& body)
{
    const std::size_t end = c.in.find("\r\n\r\n");
    if (end == std::string::npos)
        return 0;
    std::string head = c.in.substr(0, end);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return std::tolower(ch); });
    const std::size_t length = head.find("\r\ncontent-length:");
    if (length == std::string::npos) {
        std::fprintf(stderr, "a response without Content-Length:\n%s\n", head.c_str());
        std::exit(1);
    }
    const std::size_t size = std::strtoul(head.c_str() + length + 17, nullptr, 10);
    if (c.in.size() < end + 4 + size)
        return 0;
    body = c.in.substr(end + 4, size);
    c.in.erase(0, end + 4 + size);
    return std::atoi(head.c_str() + 9);
}

double percentile(std::vector<double>& values, double p)
{
    if (values.empty())
        return 0;
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(at), values.end());
    return values[at];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || (std::strcmp(argv[2], "answers") == 0 && argc < 6)) {
        std::fprintf(stderr, "usage: %s PORT[,PORT...] answers|static CONNECTIONS SECONDS [LINKS_FILE [THINK_MS]]\n",
                     argv[0]);
        return 2;
    }
    Load load;
    for (const char* port = argv[1]; *port; port += std::strcspn(port, ",") + (port[std::strcspn(port, ",")] ? 1 : 0))
        load.ports.push_back(std::atoi(port));
    load.thinkMs = argc > 6 ? std::atof(argv[6]) : 0;
    load.mode = std::strcmp(argv[2], "answers") == 0 ? Mode::Answers : Mode::Static;
    const int connections = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    if (load.mode == Mode::Answers) {
        std::ifstream file(argv[5]);
        for (std::string line; std::getline(file, line);)
            load.links.push_back(line.substr(line.find("/t/")));
    }

    const int poller = epoll_create1(0);
    std::vector<Connection> all(std::size_t(connections), Connection{});
    int open = 0;
    for (Connection& c : all) {
        if (load.mode == Mode::Static) {
            c.path = StaticPath;
            get(c);
            c.posted = c.started;
        } else if (!nextRespondent(load, c)) {
            break;
        }
        c.fd = connectTo(load.ports[std::size_t(open) % load.ports.size()]);
        epoll_event event{EPOLLIN | EPOLLOUT, {.ptr = &c}};
        epoll_ctl(poller, EPOLL_CTL_ADD, c.fd, &event);
        ++open;
    }
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<epoll_event> events(static_cast<std::size_t>(connections));
    char buffer[65536];
    while (open > 0 && Clock::now() < end) {
        int wait = 100;
        for (Clock::time_point now = Clock::now(); !load.reading.empty(); now = Clock::now()) {
            const Reading next = load.reading.top();
            if (next.Due > now) {
                wait = std::min(wait, int(std::chrono::ceil<std::chrono::milliseconds>(next.Due - now).count()));
                break;
            }
            load.reading.pop();
            Connection& c = *next.Reader;
            c.thinking = false;
            if (c.fd < 0)
                continue;
            c.started = c.posted = now;
            epoll_event event{EPOLLIN | EPOLLOUT, {.ptr = &c}};
            epoll_ctl(poller, EPOLL_CTL_MOD, c.fd, &event);
        }
        const int ready = epoll_wait(poller, events.data(), connections, wait);
        for (int i = 0; i < ready; ++i) {
            Connection& c = *static_cast<Connection*>(events[std::size_t(i)].data.ptr);
            bool alive = true;
            if (!c.thinking && c.sent < c.out.size() && (events[std::size_t(i)].events & EPOLLOUT)) {
                const ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
                if (n > 0)
                    c.sent += std::size_t(n);
                else if (errno != EAGAIN)
                    alive = false;
            }
            if (alive && (events[std::size_t(i)].events & (EPOLLIN | EPOLLHUP | EPOLLERR))) {
                const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    c.in.append(buffer, std::size_t(n));
                    std::string body;
                    for (int status; alive && (status = takeResponse(c, body)) != 0;)
                        alive = respond(load, c, status, body);
                } else if (n == 0 || errno != EAGAIN) {
                    failed(load, c, n == 0 ? "closed by the server" : std::strerror(errno));
                    alive = false;
                }
            }
            if (!alive) {
                close(c.fd);
                c.fd = -1;
                --open;
                continue;
            }
            epoll_event event{EPOLLIN | (!c.thinking && c.sent < c.out.size() ? EPOLLOUT : 0u), {.ptr = &c}};
            epoll_ctl(poller, EPOLL_CTL_MOD, c.fd, &event);
        }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const std::size_t steps = load.latencies.size();
    const double p50 = percentile(load.latencies, 0.50);
    const double p99 = percentile(load.latencies, 0.99);
    std::printf("%s %zu %.0f %.2f %.2f %ld %ld\n", argv[2], steps, double(steps) / elapsed, p50, p99, load.finished,
                load.failures);
    return 0;
}
