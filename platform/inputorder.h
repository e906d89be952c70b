#pragma once
// Keys in the order they were typed. Qt queues the key events it reads from
// the window system and sends them later, but an input method (dead keys,
// Compose) sends its committed text at once, as it reads the key that ends
// a composition. When several keys are read together, as on a busy machine,
// the commit would overtake the keys typed before it.
namespace inputorder {

// Sends the events already read from the window system and still queued,
// and nothing read after them. Called where an input method's commit
// arrives, before the commit is acted on.
void deliverQueued();

}  // namespace inputorder
