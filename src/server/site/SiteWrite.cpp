/*
 * Turns a write held as data into the matching calls on the storage. Only a respondent's update
 * can answer false; the other kinds answer true unless the storage throws.
 */
#include "SiteWrite.h"

namespace {

// Joins several lambdas into one object whose overloads std::visit chooses from by type.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

bool commitWrite(const SiteWrite& write, Storage& storage)
{
    // Each alternative of SiteWrite needs a lambda here, or the visit does not compile.
    return std::visit(
        Overloaded{
            [&](const Respondent& next) { return storage.update(next); },
            [&](const PractitionerSession& session) {
                storage.addSession(session);
                return true;
            },
            [&](const EndedSession& ended) {
                storage.removeSession(ended.TokenHash, ended.Now);
                return true;
            },
            [&](const FailedLogin& failed) {
                storage.addFailedLogin(failed.Address, failed.At, failed.ForgetBefore);
                return true;
            },
            [&](const Invitations& invited) {
                for (const std::string& hash : invited.TokenHashes)
                    storage.add(hash, invited.Name, invited.At);
                return true;
            },
            [&](const Removal& removal) {
                // The result of remove is dropped, so an id that was already gone does not count
                // as a lost race.
                storage.remove(removal.Id);
                return true;
            },
        },
        write);
}
