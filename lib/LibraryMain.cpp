// The shared library's exported entry: the host calls PluginFactory with its client.
// The factory itself lives with the server module in core/entry.
