/*
 * Maps each help page to its web address, built from the two host constants and a fixed path.
 */
#include "desktop/help_links.h"

namespace zazirev {

QString HelpPageUrl(HelpPage page) {
    const QString site = QString::fromUtf16(kMakerSiteHost);
    switch (page) {
        case HelpPage::Manual:
            return site + u"/download-zazirev/help.html";
        case HelpPage::Support:
            return QString::fromUtf16(kSupportForumHost) + u"/forum/viewforum.php?f=8";
        case HelpPage::ProgramPage:
            return site + u"/download-zazirev/index.html";
        case HelpPage::CompanyPage:
            return site;  // the site root, without a trailing slash
        case HelpPage::Updates:
            return site + u"/download-zazirev/download.html";
    }
    // Reached only for a value outside the enum; it falls back to the site root.
    return site;
}

}  // namespace zazirev
