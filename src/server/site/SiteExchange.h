#pragma once

#include "GroupCommit.h"
#include "HttpCommitter.h"
#include "HttpHandler.h"
#include "SiteRoutes.h"
#include "Storage.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// The one place where a request's write is committed and a lost race retried, and where its
// answer is finished (the error page, the headers, the log's words for a 503). To the transport
// it is both the handler and the committer: a respondent's step goes to the group commit while
// the transport serves other requests; a step that lost its race to another write of the same
// respondent, or whose commit failed, is taken again from what is stored then, on the transport's
// thread, which writes it itself. The practitioner's writes are few and are made at once, each its
// own transaction, on the thread that reads.
class SiteExchange : public HttpHandler, public HttpCommitter {
public:
    using StorageOpener = std::function<std::unique_ptr<Storage>()>;
    // Hands a respondent's new state to the group commit (GroupCommit::submit).
    using GroupSubmit = std::function<void(const Respondent& write, GroupCommit::Done done)>;

    // A step is tried this many times in all before it is refused as a 503.
    static constexpr int Attempts = 3;

    // Each transport thread reads through a storage of its own, opened when it first needs one.
    // Without a group commit every write is made by the thread that reads.
    SiteExchange(const SiteRoutes& routes, StorageOpener open, GroupSubmit submit = {});
    ~SiteExchange() override;
    SiteExchange(const SiteExchange&) = delete;
    SiteExchange& operator=(const SiteExchange&) = delete;

    // A whole request on the calling thread, its write made through `storage` before the answer
    // returns: the server without a transport, as the tests and the fuzz targets drive it.
    static HttpAnswer respond(const SiteRoutes& routes, const HttpRequest& request, Storage& storage);

    HttpAnswer answer(const HttpRequest& request) const override;
    HttpAnswer afterCommit(const HttpRequest& request, HttpAnswer pending) const override;
    HttpAnswer refusal(std::string_view path, int status, const std::string& message) const override;
    std::string causeOf(std::exception_ptr error) const override;
    void commit(HttpWrite& write, std::function<void()> done) override;

private:
    Storage& storageHere() const;

    const SiteRoutes& m_routes;
    StorageOpener m_open;
    GroupSubmit m_submit;
    mutable std::mutex m_storageLock;
    mutable std::map<std::thread::id, std::unique_ptr<Storage>> m_storages;
};
