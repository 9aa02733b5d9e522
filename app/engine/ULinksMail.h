#pragma once
// The mail that sends a links archive: subject, instructions and attachment,
// handed to the desktop's mail composer (xdg-email) without a recipient, so
// the user completes and sends it there.

#include <string>
#include <vector>

namespace quelvor {

class TProgramLauncher;

struct TLinksMail {
  std::string Subject;
  std::string Body;  // lines, each ended by "\n"
  std::string Attachment;
};

// The mail for the archive at archivePath; the instructions name
// "FluidLinks.zop" or "FluidLinks.zip".
TLinksMail LinksMailMessage(const std::string& archivePath, bool asZop);

// The composer's command line.
std::vector<std::string> MailCommand(const TLinksMail& mail);

// Opens the composer with the archive attached. False when the composer is
// missing or reports a failure. The archive must stay where it is: the mail
// client reads it later, when the user sends the mail.
bool MailLinksArchive(const std::string& archivePath, bool asZop, TProgramLauncher& launcher);

}  // namespace quelvor
