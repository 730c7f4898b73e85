#pragma once
// The feedback page: a toolkit panel holding the feedback form, its four option boxes,
// the message field, a status line and the send and close buttons. The boxes and the
// field are bound to the form's properties; send and close call the form. The page is
// built hidden (its object inactive) and opened with OpenFeedbackPage; the form closes
// it when a mail went out, or the player closes it.
#include "engine/math/vector2.h"

class FeedbackForm;
class dfAtlas;
class dfFontBase;
class dfGUIManager;
class dfPanel;

struct FeedbackPageLook {
  dfAtlas* atlas = nullptr;
  dfFontBase* font = nullptr;
  // The page's top-left corner on the manager's screen.
  engine::Vector2 place{640.0f, 220.0f};
};

// Built under the manager's root; returns the page (the form's object is its child).
dfPanel* BuildFeedbackPage(dfGUIManager* manager, const FeedbackPageLook& look);
// Shows the page over its siblings.
void OpenFeedbackPage(dfPanel* page);
// The form on a page built by BuildFeedbackPage.
FeedbackForm* GetFeedbackForm(dfPanel* page);
