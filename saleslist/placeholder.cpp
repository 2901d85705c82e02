// Keeps the library target non-empty until its first source lands; remove then.
