#pragma once

#include "RequestFraming.h"

#include <string>

struct MHD_Connection;

// What the HTTP library has parsed of a connection's request.
std::string headerOf(MHD_Connection* connection, const char* name);
// Every header in the order it came, names as they were written.
HeaderList headersOf(MHD_Connection* connection);
// The client's numeric address, by which its failed logins and its requests at once are counted.
// Behind a web server on this machine every peer is a loopback address, and the web server names
// the client in X-Real-IP; believing that header from a loopback peer gives nothing away, since a
// process here can take any of the 127.0.0.0/8 addresses anyway.
std::string clientAddress(MHD_Connection* connection);
