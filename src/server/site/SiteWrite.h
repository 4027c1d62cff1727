#pragma once

#include "Respondent.h"
#include "Storage.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The practitioner's writes, as data.
struct EndedSession {
    std::string TokenHash;
    std::int64_t Now = 0; // every session ended by then goes too
};
struct FailedLogin {
    std::string Address;
    std::int64_t At = 0;
    std::int64_t ForgetBefore = 0;
};
struct Invitations {
    std::vector<std::string> TokenHashes; // one new respondent each
    std::string Name;
    std::int64_t At = 0;
};
struct Removal {
    std::int64_t Id = 0;
};

// What a request asks to be stored besides its answer: a respondent's new state (which can lose a
// race with another write of the same respondent), a practitioner's new session, or one of the
// practitioner's other writes.
using SiteWrite = std::variant<Respondent, PractitionerSession, EndedSession, FailedLogin, Invitations, Removal>;

// Makes the write through `storage`; false when a respondent's new state lost its race. Throws
// StorageError.
bool commitWrite(const SiteWrite& write, Storage& storage);
