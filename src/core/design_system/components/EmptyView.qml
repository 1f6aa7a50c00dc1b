import QtQuick
import Orvanta

// An empty list or area: icon, title and an optional message, no action.
MessageView {
    action: null
}
