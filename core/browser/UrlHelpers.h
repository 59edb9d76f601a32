#pragma once

#include <string>
#include <string_view>

namespace plintor {

// A drive path such as C:\Temp\a.pdf (a forward slash in third place does not count).
bool isLocalPath(std::string_view text);
// A scheme name: a letter, then letters, digits, "+", "-" or ".".
bool isUrlScheme(std::string_view text);
bool isUrlSchemeCharacter(char32_t c);

// The text with each "%XX" escape replaced by its byte where `decodes` accepts that byte.
std::string decodePercentEscapes(std::string_view text, bool (*decodes)(char));

// Begins with "file:", ignoring case and surrounding blanks.
bool isFileUrl(std::string_view text);

std::string stripUrlQuery(std::string_view text);       // up to the first "?"
std::string stripTrailingSlash(std::string_view text);  // one "/" at the end
std::string stripUrlScheme(std::string_view text);      // after the first "://"
std::string toForwardSlashes(std::string_view text);    // trimmed, "\" becomes "/"

// The file-URL form of a local address (C:\x gives file:///C:/x, /tmp/x file:///tmp/x); other
// text comes back trimmed.
std::string toFileUrl(std::string_view text);

// The address a navigation opens for text an operator or a page gave: a local path becomes a file
// URL, text with a scheme stays as it is, and anything else (a host, "host:port/path") is taken
// for a web address (http). Spaces around it are dropped; empty text gives "".
std::string addressFromUserInput(std::string_view text);

// The lower-case extension of the URL's document name with its dot (".pdf"); empty when there
// is none or the URL cannot be parsed.
std::string extractUrlFileExt(std::string_view url);
// The address as the log shows it: a password in it (scheme://user:password@host) is left out,
// since the log is no place for a visitor's secrets.
std::string addressForLog(std::string_view url);

// True when going from `from` to `to` only moves to a fragment of the same document: `to` has
// a fragment, and before their fragments the two addresses are the same.
bool isFragmentNavigation(std::string_view from, std::string_view to);

}  // namespace plintor
