#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The maker's web pages that the dialogs open or name: the support site's ticket and
    knowledge-base pages, the home page, the social pages and the store site. They are settings:
    the defaults below are the program's own, the application may install others (a staging
    site), and every page keeps its scheme, page and query as the dialogs expect. All of them
    are opened through the desktop service, which refuses anything but http, https and mailto.
    Message thread only. */
struct QuorleLinks
{
    juce::String supportTicketPage { "http://support.quorle.example/index.php?a=add" };
    juce::String knowledgeBasePage { "http://support.quorle.example/knowledgebase.php?category=22" };
    juce::String homePage { "http://www.quorle.example/" };
    juce::String facebookPage { "https://www.facebook.com/QuorleAudioEngineering" };
    juce::String twitterPage { "https://twitter.com/QuorleAudio" };
    juce::String soundcloudPage { "https://soundcloud.com/quorle-audio" };
    juce::String youtubePage { "http://www.youtube.com/user/QuorleAudioEngineering" };
    /** The support site as the error texts name it ("... contact support at <this>"). */
    juce::String supportSite { "http://support.quorle.example" };
    /** The store web site, ending with "/"; its pages are this followed by a path. */
    juce::String storeSite { "https://store.quorle.example/" };

    /** The store site's page for a forgotten password. */
    juce::String forgottenPasswordPage() const { return storeSite + "index.php?controller=QlPassword"; }

    /** The installed links, or the defaults. */
    static const QuorleLinks& current();
    /** Installs links (not owned: they must outlive their installation); nullptr restores the
        defaults. */
    static void install(const QuorleLinks* links);
};
} // namespace zavori
