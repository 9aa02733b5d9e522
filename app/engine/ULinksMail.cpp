/*
 * Builds the mail that carries a links archive and opens the desktop composer with it.
 * LinksMailMessage fills the subject, an instruction body and the attachment path; MailCommand
 * turns that into an xdg-email argument list; MailLinksArchive runs the list through the launcher
 * and counts only exit status 0 as success.
 */
#include "app/engine/ULinksMail.h"

#include "app/engine/UDesktopLauncher.h"

namespace quelvor {

TLinksMail LinksMailMessage(const std::string& archivePath, bool asZop) {
  // The instructions name the file by asZop alone, not by the name archivePath actually has.
  const std::string file = asZop ? "FluidLinks.zop" : "FluidLinks.zip";
  const std::string stars(75, '*');
  const std::vector<std::string> lines = {
      "Dear",
      "",
      "Attached is a fluid links update for Quelvor.",
      "Read install instructions below.",
      "",
      "",
      stars,
      "Instructions for installing the fluid links update for Quelvor:",
      "  1) Copy the attached " + file + " file to a temporary directory.",
      "  2) Start Quelvor and go to \"Information\" page, click",
      "     \"Import links\" and open " + file + ".",
      "  3) Afterwards " + file + " can be deleted.",
      "",
      "NOTE: Depending on your version of Quelvor, the names of the \"Information\"",
      "      page and \"Import links\" button, might be translated to your language.",
      stars,
  };
  // Body starts empty and each line gets its own "\n", so the body ends with a newline after the
  // closing row of stars.
  TLinksMail mail{"Fluid Links Update", "", archivePath};
  for (const std::string& line : lines) mail.Body += line + "\n";
  return mail;
}

std::vector<std::string> MailCommand(const TLinksMail& mail) {
  // No recipient is passed, so the user fills it in within the composer before sending.
  return {"xdg-email", "--utf8", "--subject", mail.Subject, "--body", mail.Body, "--attach", mail.Attachment};
}

bool MailLinksArchive(const std::string& archivePath, bool asZop, TProgramLauncher& launcher) {
  return launcher.Run(MailCommand(LinksMailMessage(archivePath, asZop))) == 0;
}

}  // namespace quelvor
