// The one source of the target that makes a folder's shared precompiled header.
