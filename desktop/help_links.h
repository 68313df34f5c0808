#pragma once

#include <QString>

namespace zazirev {

// The two hosts of the Help pages, kept here and nowhere else.
inline constexpr char16_t kMakerSiteHost[] = u"https://www.zazevsoft.com";
inline constexpr char16_t kSupportForumHost[] = u"https://forum.zazevsoft.com";

// The pages the Help menu (and the About window's support link) opens.
enum class HelpPage {
    Manual,       // the user manual
    Support,      // the support forum
    ProgramPage,  // the product page
    CompanyPage,  // the maker's home page
    Updates,      // the download page
};

// The full web address of a help page.
QString HelpPageUrl(HelpPage page);

}  // namespace zazirev
