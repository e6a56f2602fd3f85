#pragma once
// GUI mode: the host's prompts as windows (the pick list, the date picker, the phrase list) and
// help as the local help page, opened with the desktop's viewer, or, without one, a message
// naming the topic. Help pages live in HELPFOLDER/MODULE/TOPIC.html (or .htm).

#include "HostPrompts.h"

namespace vyhost {

// The help page of a module's topic in the folder, "" when there is none.
std::string HelpPagePath(const std::string& helpFolder, const std::string& module, const std::string& topic);

class TWindowPrompts : public THostPrompts {
public:
    // `helpFolder` holds the local help pages.
    explicit TWindowPrompts(std::string helpFolder);

    std::optional<std::vector<std::size_t>> PickRows(const TPickRequest& request) override;
    std::string PickDate(const std::string& initial, bool republicYears) override;
    std::string PickPhrase(const std::vector<std::string>& phrases) override;
    void ShowHelp(const std::string& module, const std::string& topic) override;

private:
    std::string helpFolder_;
};

// The help folder of the client: "Help/" in the client folder of the profile.
std::string ClientHelpFolder();

}  // namespace vyhost
