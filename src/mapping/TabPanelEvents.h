#pragma once

/** How the side panel tells a page that it has come to the front or left it. Both may be repeated. */
class TabPanelEvents
{
public:
    virtual ~TabPanelEvents() = default;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
};
