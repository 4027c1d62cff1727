#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

// While this object lives, the calling thread reaches files as the user "nobody" when the test
// runs as root, who may read and write every file, so that a file of mode 000 or a folder without
// write permission stops the code under test as it stops the program's users. Nothing changes for an
// ordinary user. Only the file identity of this thread changes: the folders it walks must be
// open to others, and other threads and child processes stay as they were.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(Nobody);
        ::setfsuid(Nobody);
        m_switched = true;
    }
    ~AsUnprivilegedUser()
    {
        if (!m_switched)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    static constexpr uid_t Nobody = 65534;
    bool m_switched = false;
};
